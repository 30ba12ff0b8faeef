#include "view/details/update_file_name.h"

#include "controller/drive_provider.h"
#include "framework/dialog_route.h"
#include "utils/failure_text.h"
#include "view/details/file_rename_name.h"
#include "widgets/editor_press_forwarder.h"
#include "widgets/scoped_service.h"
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
constexpr QSize usualBox{341, 231};
// The body's side margins and the height of all but the message: title bar,
// body margins, the field and the gap under it, the footer.
constexpr int bodyMargins = 60;
constexpr int heightBesideMessage = 46 + 16 + fieldCardHeight + 6 + 12 + 55;
constexpr int gapAboveFooter = 12;

// The height of `text` wrapped at `width`.
int wrappedHeight(const QFontMetrics &metrics, const QString &text, int width)
{
    return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height();
}

// The narrowest width up to `available` at which `text` takes no more lines
// than at `available`: its lines come out even and no word stands alone on
// the last one.
int balancedWidth(const QFontMetrics &metrics, const QString &text, int available)
{
    const int lines = wrappedHeight(metrics, text, available);
    int low = 1;
    int high = available;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (wrappedHeight(metrics, text, middle) <= lines)
            high = middle;
        else
            low = middle + 1;
    }
    return high;
}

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
    new EditorPressForwarder(card, field);
    return card;
}

} // namespace

UpdateFileName::UpdateFileName(QString title, QString path, QString name, QWidget *parent)
    : DialogFrame(title, QStringLiteral("Update"), parent)
    , m_path(std::move(path))
    , m_name(std::move(name))
{
    setBoxSizes(usualBox, usualBox);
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
    QFont messageFont = m_nameMessage->font();
    messageFont.setPixelSize(13);
    messageFont.setWeight(QFont::DemiBold);
    m_nameMessage->setFont(messageFont);
    m_nameMessage->setStyleSheet(QStringLiteral("color: %1;").arg(errorColour.name()));
    body()->addSpacing(6);
    body()->addWidget(m_nameMessage);
    body()->addStretch();

    connect(m_nameField, &QLineEdit::textEdited, this, &UpdateFileName::onNameEdited);
    // Only the button renames.
    DialogRoute::keepEnterInField(m_nameField);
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
    const QString text = m_nameError.value_or(QString());
    m_nameMessage->setText(text);
    // Even lines, and a box that grows rather than let the last one run
    // into the footer.
    const QFontMetrics metrics(m_nameMessage->font());
    const int width = text.isEmpty() ? usualBox.width() - bodyMargins
                                     : balancedWidth(metrics, text, usualBox.width() - bodyMargins);
    m_nameMessage->setMaximumWidth(width);
    const int height = qMax(usualBox.height(), heightBesideMessage + wrappedHeight(metrics, text, width) + gapAboveFooter);
    setBoxSizes(QSize(usualBox.width(), height), QSize(usualBox.width(), height));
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
