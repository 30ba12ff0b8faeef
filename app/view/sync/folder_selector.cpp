/*
 * A panel that shows the chosen sync destination folder and has a Browse button that opens the
 * folder chooser. setFolder is the only way the tile icon, both texts and the path colour change.
 * _browse only emits chosen and never calls setFolder, so a picked path appears on screen only
 * when a listener of chosen passes it back.
 */
#include "view/sync/folder_selector.h"

#include "widgets/action_button.h"
#include "widgets/elided_label.h"
#include "widgets/folder_choice.h"
#include "widgets/icon_tile.h"
#include "widgets/panel_style.h"
#include "widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

FolderSelector::FolderSelector(QWidget *parent)
    : RoundedPanel(parent)
    , m_tile(new IconTile(QIcon(), {.size = 48, .iconSize = 24, .radius = 12, .fill = PanelStyle::tint}))
    , m_label(makePlainLabel(QString(), 12, 500, PanelStyle::grey, nullptr))
    , m_line(new ElidedLabel(1, 15, 600, PanelStyle::ink))
    , m_browse(new ActionButton(QStringLiteral("Browse"), PanelStyle::icon(QStringLiteral("folder")),
                                {.fill = PanelStyle::dark, .text = Qt::white}, [this] { QCoro::Task<> browsing = _browse(); }))
{
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_label);
    texts->addWidget(m_line);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(18, 16, 18, 16);
    row->setSpacing(16);
    row->addWidget(m_tile);
    row->addLayout(texts, 1);
    row->addWidget(m_browse);
    // Starts in the empty state, so both texts are set before the first paint.
    setFolder(QString());
}

void FolderSelector::setFolder(const QString &path)
{
    const bool chosen = !path.isEmpty();
    IconTile::Look look = m_tile->look();
    look.iconColor = chosen ? PanelStyle::dark : PanelStyle::lightGrey;
    m_tile->setLook(look);
    m_tile->setIcon(PanelStyle::icon(chosen ? QStringLiteral("folder") : QStringLiteral("folder_open")));
    m_label->setText(chosen ? QStringLiteral("Selected folder") : QStringLiteral("No folder selected"));
    m_line->setText(chosen ? path : QStringLiteral("Click Browse to select"));
    m_line->setColor(chosen ? PanelStyle::ink : PanelStyle::lightGrey);
}

QCoro::Task<> FolderSelector::_browse()
{
    // m_choosing stops a second chooser from opening while one is open. It is cleared only after
    // the await returns, and only if the selector still exists, because a destroyed widget's
    // members must not be touched after the await.
    if (m_choosing)
        co_return;
    const QPointer<FolderSelector> self(this);
    m_choosing = true;
    const QPointer<QWidget> context(this);
    const QString noConfirmText;
    const std::optional<QString> path = co_await chooseFolder(context, noConfirmText);
    if (!self)
        co_return;
    m_choosing = false;
    // A cancelled chooser yields no value, and nothing is emitted.
    if (path)
        emit chosen(*path);
}

QString FolderSelector::label() const
{
    return m_label->text();
}

QString FolderSelector::line() const
{
    return m_line->text();
}
