#pragma once

#include <QList>

// Where the columns of a local page's table lie across a row of a given
// width: the check box, the name (with its icon, taking the free width), the
// fixed middle columns and the actions at the right end. The table header
// and the rows use the same places, so they line up.
class LocalColumns {
public:
    struct Plan {
        QList<int> middleWidths;
        int actionCount = 0;
    };

    static constexpr int padding = 16;
    static constexpr int gap = 16;
    static constexpr int buttonSize = 36;
    static constexpr int buttonGap = 4;

    LocalColumns(const Plan &plan, int width);

    int checkLeft() const { return padding; }
    int nameLeft() const { return m_nameLeft; }
    int nameRight() const { return m_nameRight; }
    // The left edge of each middle column; each is as wide as the plan says.
    const QList<int> &middleLefts() const { return m_middleLefts; }
    const QList<int> &middleWidths() const { return m_plan.middleWidths; }
    int actionsLeft() const { return m_actionsLeft; }
    int actionsWidth() const;
    // The room right of the name: the middle columns, the actions and the
    // gaps and padding around them.
    int widthAfterName() const;
    // The left edge of the row's `index`th action button.
    int buttonLeft(int index) const;

private:
    Plan m_plan;
    int m_nameLeft;
    int m_nameRight;
    QList<int> m_middleLefts;
    int m_actionsLeft;
};
