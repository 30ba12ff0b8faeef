#include "view/details/delete_file.h"

#include "controller/drive_logging.h"
#include "controller/drive_provider.h"
#include "framework/route.h"
#include "view/home/scoped_service.h"
#include "widgets/text_montserrat.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int bodyWidth = 290;
const QColor greyText{0x8C, 0x8C, 0x8C};
} // namespace

DeleteFile::DeleteFile(QString name, QString path, QWidget *parent)
    : FolderDialogFrame(QStringLiteral("Are you sure ?"), QStringLiteral("Delete"), parent)
    , m_name(std::move(name))
    , m_path(std::move(path))
{
    setBoxSizes(QSize(341, 180), QSize(341, 180));
    setCancelColour(greyText);
    auto *text = new TextMontserrat(bodyText(), TextMontserrat::Style{.size = 14,
                                                                      .color = greyText,
                                                                      .overflow = TextOverflow::Ellipsis,
                                                                      .wrap = TextWrap::Anywhere,
                                                                      .lineLimit = 3});
    text->setFixedWidth(bodyWidth);
    body()->addWidget(text, 0, Qt::AlignTop | Qt::AlignLeft);
    body()->addStretch();

    connect(cancelButton(), &QPushButton::clicked, this, [this] {
        if (Route *route = Route::of(this))
            route->leave();
    });
    connect(actionButton(), &QPushButton::clicked, this, [this] { (void)_delete(); });
}

QString DeleteFile::bodyText() const
{
    return QStringLiteral("Delete ") + m_name;
}

void DeleteFile::setLoading(bool loading)
{
    m_isLoading = loading;
    setBusy(loading);
    cancelButton()->setEnabled(!loading);
    actionButton()->setEnabled(!loading);
}

QCoro::Task<> DeleteFile::_delete()
{
    if (m_isLoading)
        co_return;
    const QString path = m_path.trimmed();
    if (path.isEmpty()) {
        if (Route *route = Route::of(this))
            route->leave();
        co_return;
    }
    const QPointer<DeleteFile> self(this);
    setLoading(true);
    QString failure;
    try {
        DriveProvider &drive = scopedService<DriveProvider>();
        co_await drive.deleteFileByPath(path);
    } catch (...) {
        failure = ::failureText(std::current_exception());
    }
    if (!self)
        co_return;
    // The dialog stays busy while it goes: nothing more is pressed in it.
    Route *route = Route::of(this);
    if (!route) {
        setLoading(false);
        co_return;
    }
    route->leave(failure.isEmpty() ? QVariant(true) : QVariant(failure));
}
