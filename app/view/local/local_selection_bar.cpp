/*
 * Draws a rounded accent-coloured bar holding a count label and four action buttons, and animates
 * its entrance by growing the outer widget's fixed height. The inner Box always has its full
 * layout height and sits at the top. The outer height is that height plus a 16 px gap, scaled by
 * m_factor, which the animation moves between 0 and 1, so the bar is revealed from the top and
 * clipped at the bottom while it grows. In compact mode the buttons leave the count's line for a
 * flow layout on a second row that can wrap.
 */
#include "view/local/local_selection_bar.h"

#include "utils/colors.h"
#include "view/local/local_page_style.h"
#include "widgets/action_button.h"
#include "widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
constexpr int gapBelow = 16;
constexpr int actionSpacing = 8;
} // namespace

// The bar itself, drawn at its full height inside the growing frame.
class LocalSelectionBar::Box : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(LocalPageStyle::accent);
        painter.drawRoundedRect(QRectF(rect()), 14, 14);
    }
};

// m_line starts without a parent and becomes the first item of the box's column layout further
// down.
LocalSelectionBar::LocalSelectionBar(QWidget *parent)
    : QWidget(parent)
    , m_box(new Box(this))
    , m_count(new QLabel(m_box))
    , m_line(new QHBoxLayout)
    , m_wrapped(new QWidget(m_box))
    , m_flow(new FlowLayout(actionSpacing, actionSpacing, m_wrapped))
    , m_animation(new QVariantAnimation(this))
{
    m_count->setFont(LocalPageStyle::font(15, QFont::DemiBold));
    QPalette palette = m_count->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_count->setPalette(palette);

    const ActionButton::Look look{withOpacity(Qt::white, 0.12), Qt::transparent, Qt::white};
    const std::pair<const char *, const char *> actions[] = {
        {"select_all", "Select All"}, {"download", "Download"}, {"delete", "Delete"}, {"close", "Clear"}};
    for (const auto &[icon, title] : actions)
        m_actions.append(new ActionButton(QString::fromLatin1(title), LocalPageStyle::icon(QString::fromLatin1(icon)),
                                          look, {}, m_box));
    // Signals are wired by position in `actions`, so reordering that table changes which signal
    // each button sends; action() looks buttons up by title instead.
    connect(m_actions[0], &QAbstractButton::clicked, this, &LocalSelectionBar::selectAllTapped);
    connect(m_actions[1], &QAbstractButton::clicked, this, &LocalSelectionBar::downloadTapped);
    connect(m_actions[2], &QAbstractButton::clicked, this, &LocalSelectionBar::deleteTapped);
    connect(m_actions[3], &QAbstractButton::clicked, this, &LocalSelectionBar::clearTapped);

    auto *column = new QVBoxLayout(m_box);
    column->setContentsMargins(20, 10, 10, 10);
    column->setSpacing(10);
    m_line->setSpacing(actionSpacing);
    m_line->addWidget(m_count);
    m_line->addStretch();
    for (ActionButton *action : std::as_const(m_actions))
        m_line->addWidget(action);
    column->addLayout(m_line);
    column->addWidget(m_wrapped);
    // The wrapped row starts hidden because the bar starts in wide mode.
    m_wrapped->hide();

    m_animation->setDuration(animationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation step stores the factor and calls place(), which resizes the outer widget.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_factor = value.toReal();
        place();
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCount(0);
    place();
}

void LocalSelectionBar::setCount(qsizetype count)
{
    m_count->setText(QStringLiteral("%1 selected").arg(count));
}

QString LocalSelectionBar::countText() const
{
    return m_count->text();
}

void LocalSelectionBar::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    // The count label and stretch stay on m_line in both modes; only the buttons change rows.
    for (ActionButton *action : std::as_const(m_actions)) {
        if (compact)
            m_flow->addWidget(action);
        else
            m_line->addWidget(action);
    }
    m_wrapped->setVisible(compact);
    place();
}

void LocalSelectionBar::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Starting from the current factor lets a reversal mid-animation continue from where the bar
    // is instead of jumping.
    m_animation->stop();
    m_animation->setStartValue(m_factor);
    m_animation->setEndValue(shown ? 1.0 : 0.0);
    m_animation->start();
}

ActionButton *LocalSelectionBar::action(const QString &title) const
{
    for (ActionButton *action : m_actions) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

void LocalSelectionBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void LocalSelectionBar::place()
{
    // When the layout reports height-for-width, that height is used, so a wrapping flow row makes
    // the box taller on narrow widths.
    const int boxHeight = m_box->layout()->hasHeightForWidth() ? m_box->layout()->heightForWidth(width())
                                                                : m_box->sizeHint().height();
    m_box->setGeometry(0, 0, width(), boxHeight);
    // For example, a 60 px box at factor 0.5 gives round(0.5 * 76) = 38 px, showing only the top
    // of the bar.
    setFixedHeight(qRound(m_factor * (boxHeight + gapBelow)));
    // At factor 0 the bar is hidden, so it takes no space and no input.
    setVisible(m_factor > 0);
}
