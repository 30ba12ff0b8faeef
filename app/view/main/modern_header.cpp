/*
 * Keeps the storage and mode cards in step with DriveProvider, through a DeferredRefresh that
 * calls refresh. Each resize picks a HeaderLayout from the new width, and arrange rebuilds the
 * layout only when the arrangement or the padding changes. The mode switch's request goes to
 * DriveProvider as a dropped coroutine. The card shows the new mode only after refresh reads it
 * back.
 */
#include "view/main/modern_header.h"

#include "controller/drive_provider.h"
#include "framework/app_scope.h"
#include "framework/deferred_refresh.h"
#include "utils/failure_text.h"
#include "view/main/main_view_logging.h"
#include "view/main/mode_card.h"
#include "view/main/storage_card.h"
#include "widgets/icon_tile.h"
#include "widgets/main_view_style.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// The profile tile's look: smaller in the compact forms, with the same blue gradient in both.
IconTile::Look _buildProfileAvatar(bool compact)
{
    return {.size = compact ? 48 : 56,
            .iconSize = compact ? 24 : 28,
            .radius = compact ? 14.0 : 16.0,
            .fill = IconTile::diagonalGradient(MainViewStyle::brandBlue, MainViewStyle::lightBlue),
            .iconColor = Qt::white};
}

} // namespace

ModernHeader::ModernHeader(QWidget *parent)
    : QWidget(parent)
    , m_drive(AppScope::current()->get<DriveProvider>())
    , m_refresh(new DeferredRefresh(this, [this] { refresh(); }))
    , m_storage(new StorageCard(this))
    , m_mode(new ModeCard(this))
    , m_profile(new IconTile(MainViewStyle::icon(QStringLiteral("person")), _buildProfileAvatar(false), this))
{
    // Ignored horizontally, so the header takes whatever width the column gives, and the
    // arrangement follows that width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The task is dropped, and its errors are logged in changeSwitch.
    connect(m_mode, &ModeCard::toggleRequested, this, [this](bool offline) { QCoro::Task<> task = changeSwitch(offline); });
    m_refresh->listen(&m_drive);
    // m_arranged is still false, so this first call always builds a layout.
    arrange(HeaderLayout::forWidth(width()));
    refresh();
}

void ModernHeader::refresh()
{
    m_storage->setUsage(m_drive.usedGbText(), m_drive.totalGbText());
    m_mode->setOfflineMode(m_drive.offlineMode());
}

void ModernHeader::resizeEvent(QResizeEvent *event)
{
    arrange(HeaderLayout::forWidth(event->size().width()));
    QWidget::resizeEvent(event);
}

void ModernHeader::arrange(const HeaderLayout &layout)
{
    // A resize that keeps both the arrangement and the padding keeps the layout; for example, 900
    // px to 1000 px is compactRow with 16 px padding both times.
    if (m_arranged && layout.arrangement == m_layout.arrangement && layout.padding == m_layout.padding)
        return;
    m_arranged = true;
    m_layout = layout;
    // A widget takes one layout only, so the old one is deleted first; the cards stay children of
    // this widget and are added to the new layout.
    delete this->layout();

    const bool compact = layout.isCompact();
    m_storage->setCompact(compact);
    m_mode->setCompact(compact);
    m_profile->setLook(_buildProfileAvatar(compact));
    const int gap = layout.spacing();

    if (layout.arrangement == HeaderLayout::Arrangement::stacked) {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(layout.padding);
        column->setSpacing(gap);
        column->addWidget(m_storage);
        // The mode card takes the free width of the lower row, and the profile tile keeps to the
        // top.
        auto *row = new QHBoxLayout;
        row->setSpacing(gap);
        row->addWidget(m_mode, 1);
        row->addWidget(m_profile, 0, Qt::AlignTop);
        column->addLayout(row);
        return;
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(layout.padding);
    row->setSpacing(gap);
    if (compact) {
        // The storage and mode cards share the free width 3 to 2.
        row->addWidget(m_storage, 3, Qt::AlignTop);
        row->addWidget(m_mode, 2, Qt::AlignTop);
        row->addWidget(m_profile, 0, Qt::AlignTop);
    } else {
        // Only the storage card stretches; the mode card keeps its fixed full width.
        row->addWidget(m_storage, 1);
        row->addWidget(m_mode);
        row->addWidget(m_profile);
    }
}

QCoro::Task<> ModernHeader::changeSwitch(bool offline)
{
    try {
        // A failed switch change is only logged; the card keeps showing the last mode refresh
        // read.
        co_await m_drive.changeSwitch(offline);
    } catch (...) {
        qCDebug(lcMainView).noquote() << QStringLiteral("changeSwitch error: %1").arg(failureText(std::current_exception()));
    }
}
