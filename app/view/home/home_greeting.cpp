/*
 * Stacks "Welcome back!" over the user line, which userText() exposes, with no spacing between
 * them. The user line switches between a narrow form (20 px, any width) and a wide form (24 px, at
 * most 420 px wide). The switch happens only when setInnerWidth crosses
 * HomeLayout::wideHeaderFrom.
 */
#include "view/home/home_greeting.h"

#include "view/home/home_grid_config.h"
#include "widgets/text_montserrat.h"

#include <QVBoxLayout>

HomeGreeting::HomeGreeting(QWidget *parent)
    : QWidget(parent)
    , m_user(new TextMontserrat(QStringLiteral("User"), {}, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TextMontserrat(QStringLiteral("Welcome back!"),
                                         TextMontserrat::Style{.size = 14, .color = QColor(0x6B, 0x72, 0x80)}, this));
    column->addWidget(m_user);
    // m_wide starts false and setInnerWidth restyles only on a change, so this call is what first
    // applies the narrow style.
    applyForm(false);
}

void HomeGreeting::setInnerWidth(int width)
{
    const bool wide = width >= HomeLayout::wideHeaderFrom;
    // The bound is inclusive: 900 gives the wide form, 899 the narrow one.
    if (wide != m_wide)
        applyForm(wide);
}

void HomeGreeting::applyForm(bool wide)
{
    m_wide = wide;
    m_user->setStyle(TextMontserrat::Style{.size = wide ? 24.0 : 20.0,
                                           .color = QColor(0x04, 0x12, 0x27),
                                           .weight = 600,
                                           .overflow = TextOverflow::Ellipsis,
                                           .lineLimit = 2});
    m_user->setMaximumWidth(wide ? 420 : QWIDGETSIZE_MAX);
}
