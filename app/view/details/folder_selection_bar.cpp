/*
 * Builds the selection bar: a count pill, a stretch, then Download, an optional Delete, Select All
 * and Cancel, over a black rounded rectangle it paints itself. setCounts updates the pill and
 * gives Select All the deselect label once every listed row is selected. setShown hides the bar at
 * once, or shows it at zero height while m_unfold grows its fixed height to barHeight.
 */
#include "view/details/folder_selection_bar.h"

#include "utils/colors.h"
#include "view/details/kit/kit_style.h"
#include "view/details/kit/selection_button.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>

namespace {
constexpr qreal barRadius = 16;
} // namespace

FolderSelectionBar::FolderSelectionBar(const KitStyle &style, bool withDelete, QString deselectLabel, QWidget *parent)
    : QWidget(parent)
    , m_deselectLabel(std::move(deselectLabel))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);

    m_count = new QLabel(this);
    m_count->setTextFormat(Qt::PlainText);
    m_count->setFont(KitStyle::font(14, 600));
    // White text on a translucent white background lets the pill show on the black bar.
    m_count->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(255, 255, 255, 38); "
                                          "border-radius: 14px; padding: 6px 14px; }"));
    m_count->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_count, 0, Qt::AlignVCenter);
    row->addStretch();

    m_download = new SelectionButton(style, QIcon(QStringLiteral(":/view/details/icons/download.svg")),
                                     QStringLiteral("Download"), false, this);
    if (withDelete) {
        m_delete = new SelectionButton(style, QIcon(QStringLiteral(":/view/details/icons/delete.svg")),
                                       QStringLiteral("Delete"), false, this);
    }
    m_selectAll = new SelectionButton(style, QIcon(QStringLiteral(":/view/details/icons/select_all.svg")),
                                      QStringLiteral("Select All"), false, this);
    m_cancel = new SelectionButton(style, QIcon(QStringLiteral(":/view/details/icons/close.svg")),
                                   QStringLiteral("Cancel"), true, this);
    row->addWidget(m_download);
    if (m_delete)
        row->addWidget(m_delete);
    row->addWidget(m_selectAll);
    row->addWidget(m_cancel);

    setFixedHeight(barHeight);
    m_unfold.setDuration(appearMs);
    m_unfold.setStartValue(0);
    m_unfold.setEndValue(barHeight);
    m_unfold.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_unfold, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &height) { setFixedHeight(height.toInt()); });
    hide();
}

void FolderSelectionBar::setCounts(qsizetype selected, qsizetype listed)
{
    m_count->setText(QStringLiteral("%1 selected").arg(selected));
    // Equal counts switch the label, so zero selected of zero listed also shows the deselect
    // label.
    m_selectAll->setLabel(selected == listed ? m_deselectLabel : QStringLiteral("Select All"));
}

QString FolderSelectionBar::countText() const
{
    return m_count->text();
}

void FolderSelectionBar::setShown(bool shown)
{
    // This compares against visibility within the parent, so a repeat call does not restart the
    // unfold, even while the window itself is hidden.
    if (shown == isVisibleTo(parentWidget()))
        return;
    if (!shown) {
        // Stopping first keeps a running unfold from resizing the hidden bar.
        m_unfold.stop();
        hide();
        return;
    }
    setFixedHeight(0);
    show();
    m_unfold.start();
}

void FolderSelectionBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(rect()), barRadius, barRadius);
}
