#include "view/details/update_file_name.h"

#include "controller/drive_logging.h"
#include "controller/drive_provider.h"
#include "framework/route.h"
#include "view/details/file_rename_name.h"
#include "view/home/scoped_service.h"
#include "widgets/show_msg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int fieldCardHeight = 48;
const QColor fieldText{0x3D, 0x5A, 0x80};
const QColor errorColour{0xE5, 0x39, 0x35};

// The white card the field lies on, slightly raised.
QWidget *fieldCard(QLineEdit *field)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("fieldCard"));
    card->setFixedHeight(fieldCardHeight);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#fieldCard { background: white; border-radius: 4px; "
                                       "border: 1px solid #E6E6E6; }"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 0, 12, 0);
    row->addWidget(field);
    return card;
}

} // namespace

UpdateFileName::UpdateFileName(QString title, QString path, QString name, QWidget *parent)
    : FolderDialogFrame(title, QStringLiteral("Update"), parent)
    , m_path(std::move(path))
    , m_name(std::move(name))
{
    setBoxSizes(QSize(341, 231), QSize(341, 231));
    setCancelColour(QColor(0x8C, 0x8C, 0x8C));

    m_nameField = new QLineEdit(FileRenameName::prefill(m_name));
    m_nameField->setPlaceholderText(QStringLiteral("Enter File Name"));
    QFont font(QStringLiteral("Poppins"));
    font.setPixelSize(12);
    m_nameField->setFont(font);
    m_nameField->setFrame(false);
    m_nameField->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }").arg(fieldText.name()));
    body()->addWidget(fieldCard(m_nameField));

    m_nameMessage = new QLabel;
    m_nameMessage->setTextFormat(Qt::PlainText);
    m_nameMessage->setWordWrap(true);
    m_nameMessage->setStyleSheet(
        QStringLiteral("color: %1; font-size: 13px; font-weight: 600;").arg(errorColour.name()));
    body()->addSpacing(6);
    body()->addWidget(m_nameMessage);
    body()->addStretch();

    connect(m_nameField, &QLineEdit::textEdited, this, &UpdateFileName::onNameEdited);
    connect(cancelButton(), &QPushButton::clicked, this, [this] {
        if (Route *route = Route::of(this))
            route->leave();
    });
    connect(actionButton(), &QPushButton::clicked, this, [this] { (void)_submit(); });
}

void UpdateFileName::onNameEdited()
{
    m_nameError = FileRenameName::target(m_name, m_nameField->text()).refusal;
    showError();
}

void UpdateFileName::showError()
{
    m_nameMessage->setText(m_nameError.value_or(QString()));
}

void UpdateFileName::setLoading(bool loading)
{
    m_isLoading = loading;
    setBusy(loading);
    actionButton()->setEnabled(!loading);
}

QCoro::Task<> UpdateFileName::_submit()
{
    if (m_isLoading || m_renamed)
        co_return;
    const FileRenameName::Target target = FileRenameName::target(m_name, m_nameField->text());
    m_nameError = target.refusal;
    showError();
    if (m_nameError)
        co_return;
    // Writing a cloud file onto itself before deleting the old one would
    // lose it: the unchanged name stores nothing.
    if (target.name == m_name) {
        if (Route *route = Route::of(this))
            route->leave();
        co_return;
    }

    const QPointer<UpdateFileName> self(this);
    setLoading(true);
    const QString path = m_path;
    const QString newName = target.name;
    try {
        DriveProvider &drive = scopedService<DriveProvider>();
        co_await drive.updateFileName(path, newName);
    } catch (...) {
        const QString failure = ::failureText(std::current_exception());
        if (!self)
            co_return;
        setLoading(false);
        showErrorMsg(QStringLiteral("Rename failed: ") + failure, this);
        co_return;
    }
    if (!self)
        co_return;
    m_renamed = true;
    if (Route *route = Route::of(this))
        route->leave(true);
    showMsg(QStringLiteral("File name updated"), this);
    setLoading(false);
}
