/*
 * Places the columns from the right: the actions sit against the right padding, each middle column
 * goes leftwards from them with a gap, and the name takes what remains without ending left of its
 * start.
 */
#include "view/local/local_columns.h"

#include "view/local/local_page_style.h"

#include <QtGlobal>

LocalColumns::LocalColumns(const Plan &plan, int width)
    : m_plan(plan)
    , m_nameLeft(padding + LocalPageStyle::checkSize + gap)
{
    // Example: width 600, one middle column of 100 and two actions. actionsWidth is 2·36+4 = 76,
    // so the actions start at 508, the middle column at 392 and the name ends at 376.
    m_actionsLeft = width - padding - actionsWidth();
    int right = m_actionsLeft - gap;
    for (qsizetype i = plan.middleWidths.size() - 1; i >= 0; --i) {
        right -= plan.middleWidths[i];
        m_middleLefts.prepend(right);
        right -= gap;
    }
    m_nameRight = qMax(m_nameLeft, right);
}

int LocalColumns::widthAfterName() const
{
    int width = padding + actionsWidth() + gap;
    for (const int middle : m_plan.middleWidths)
        width += middle + gap;
    return width;
}

int LocalColumns::actionsWidth() const
{
    return m_plan.actionCount * buttonSize + qMax(0, int(m_plan.actionCount) - 1) * buttonGap;
}

int LocalColumns::buttonLeft(int index) const
{
    return m_actionsLeft + index * (buttonSize + buttonGap);
}
