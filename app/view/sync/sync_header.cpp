/*
 * Builds the header band for the selected sync tab and switches it between a wide and a compact
 * form. showTab() copies one tab's title, subtitle and icon into the labels. applyLook() reads
 * m_compact and applies the matching Form: padding, title size, which of the two subtitle labels
 * is visible, and whether the icon shows. The accessors read from whichever subtitle label the
 * current form shows.
 */
#include "view/sync/sync_header.h"

#include "view/sync/sync_tabs.h"
#include "widgets/elided_label.h"
#include "widgets/icon_tile.h"
#include "widgets/panel_style.h"
#include "widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// Each form: title and subtitle sizes, subtitle lines, padding.
struct Form {
    // Pixel size of the title font; the bold weight comes from the label's creation and survives
    // because applyLook() copies the existing font.
    int titleSize;
    int subtitleSize;
    // Line count the subtitle label is created with; only the constructor reads it.
    int subtitleLines;
    QMargins padding;
};
// Wide form: 28 px title, 15 px one-line subtitle, 32 px side and 24 px top and bottom padding.
constexpr Form wideForm{28, 15, 1, QMargins(32, 24, 32, 24)};
constexpr Form compactForm{24, 14, 2, QMargins(24, 16, 24, 16)};
} // namespace

// Both subtitle labels are built up front, each with its own form's size and line count, so a form
// change only flips their visibility.
SyncHeader::SyncHeader(QWidget *parent)
    : QWidget(parent)
    , m_title(makePlainLabel(QString(), wideForm.titleSize, 700, PanelStyle::dark, nullptr))
    , m_wideSubtitle(new ElidedLabel(wideForm.subtitleLines, wideForm.subtitleSize, 400, PanelStyle::grey))
    , m_compactSubtitle(new ElidedLabel(compactForm.subtitleLines, compactForm.subtitleSize, 400, PanelStyle::grey))
    , m_icon(new IconTile(QIcon(), {.size = 52, .iconSize = 28, .radius = 14, .fill = PanelStyle::tint,
                                    .iconColor = PanelStyle::dark}))
{
    // Height comes from the size hint alone, which is why applyLook() ends with updateGeometry().
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_title);
    texts->addWidget(m_wideSubtitle);
    texts->addWidget(m_compactSubtitle);
    // The row layout must exist before applyLook(), which sets its margins through layout().
    auto *row = new QHBoxLayout(this);
    row->setSpacing(16);
    row->addLayout(texts, 1);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    applyLook();
    // Starts on tab 0, the cloud tab, so the labels are never empty.
    showTab(0);
}

void SyncHeader::showTab(int tab)
{
    const SyncTabInfo &info = SyncTabInfo::of(tab);
    m_title->setText(info.title);
    m_wideSubtitle->setText(info.headerSubtitle);
    m_compactSubtitle->setText(info.headerSubtitle);
    m_icon->setIcon(PanelStyle::icon(info.headerIcon));
}

void SyncHeader::setCompact(bool compact)
{
    // Setting the same form again does nothing, so there is no relayout.
    if (compact == m_compact)
        return;
    m_compact = compact;
    applyLook();
}

void SyncHeader::applyLook()
{
    const Form &form = m_compact ? compactForm : wideForm;
    // In the compact form, padding shrinks from 32/24 to 24/16.
    layout()->setContentsMargins(form.padding);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(form.titleSize);
    m_title->setFont(titleFont);
    m_wideSubtitle->setVisible(!m_compact);
    m_compactSubtitle->setVisible(m_compact);
    m_icon->setVisible(!m_compact);
    // The two forms differ in height (padding, title size, one or two subtitle lines), so the
    // parent layout is asked to query the size hint again.
    updateGeometry();
}

QString SyncHeader::title() const
{
    return m_title->text();
}

ElidedLabel *SyncHeader::shownSubtitle() const
{
    // Both labels always hold the same text; only their size, line count and visibility differ.
    return m_compact ? m_compactSubtitle : m_wideSubtitle;
}

QString SyncHeader::subtitle() const
{
    return shownSubtitle()->text();
}

QStringList SyncHeader::subtitleLines() const
{
    return shownSubtitle()->shownLines();
}

bool SyncHeader::showsIcon() const
{
    // Uses isHidden() rather than isVisible(), so the answer follows the form even while the
    // header itself is not on screen.
    return !m_icon->isHidden();
}

void SyncHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // A one-pixel divider along the bottom edge.
    painter.fillRect(QRect(0, height() - 1, width(), 1), PanelStyle::line);
}
