#include "view/details/delete_folder.h"

#include "controller/drive_logging.h"
#include "controller/drive_provider.h"
#include "framework/route.h"
#include "view/home/scoped_service.h"
#include "widgets/show_msg.h"
#include "widgets/text_montserrat.h"

#include <QCoroTimer>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int bodyWidth = 290;
const QColor bodyColour{0x8C, 0x8C, 0x8C};
} // namespace

DeleteFolder::DeleteFolder(QString title, QString path, QString name, QWidget *parent)
    : FolderDialogFrame(title, QStringLiteral("Delete"), parent)
    , m_path(std::move(path))
    , m_name(std::move(name))
{
    setBoxSizes(QSize(341, 180), QSize(341, 180));
    auto *text = new TextMontserrat(QStringLiteral("Delete ") + m_name,
                                    TextMontserrat::Style{.size = 14,
                                                          .color = bodyColour,
                                                          .overflow = TextOverflow::Ellipsis,
                                                          .wrap = TextWrap::Anywhere,
                                                          .lineLimit = 3});
    text->setObjectName(QStringLiteral("body"));
    text->setFixedWidth(bodyWidth);
    body()->addWidget(text, 0, Qt::AlignTop | Qt::AlignLeft);
    body()->addStretch();

    connect(cancelButton(), &QPushButton::clicked, this, [this] {
        if (Route *route = Route::of(this))
            route->leave();
    });
    connect(actionButton(), &QPushButton::clicked, this, [this] { (void)_delete(); });
}

QString DeleteFolder::bodyText() const
{
    return QStringLiteral("Delete ") + m_name;
}

QCoro::Task<> DeleteFolder::_delete()
{
    // One deletion at a time, and none after it has succeeded.
    if (m_deleting || m_deleted)
        co_return;
    const QPointer<DeleteFolder> self(this);
    m_deleting = true;
    const QString path = m_path;
    try {
        DriveProvider &drive = scopedService<DriveProvider>();
        co_await drive.deleteFolder(path);
    } catch (...) {
        const QString failure = ::failureText(std::current_exception());
        if (!self)
            co_return;
        m_deleting = false;
        showErrorMsg(QStringLiteral("Delete failed: ") + failure, this);
        co_return;
    }
    if (!self)
        co_return;
    m_deleting = false;
    m_deleted = true;
    QTimer pause;
    pause.setSingleShot(true);
    pause.start(closeDelayMs);
    co_await pause;
    if (!self)
        co_return;
    if (Route *route = Route::of(this))
        route->leave(true);
}
