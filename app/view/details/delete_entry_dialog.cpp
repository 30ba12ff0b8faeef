/*
 * Lays out the shared body of the delete dialogs and wires their buttons: Cancel leaves the route
 * with no result, and Delete starts the subclass's _delete, whose task is not awaited here.
 */
#include "view/details/delete_entry_dialog.h"

#include "framework/route.h"
#include "widgets/text_montserrat.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A fixed width, so text that wraps anywhere breaks even a long name without spaces inside the
// box.
constexpr int bodyWidth = 290;
} // namespace

QColor DeleteEntryDialog::bodyColour()
{
    return {0x8C, 0x8C, 0x8C};
}

DeleteEntryDialog::DeleteEntryDialog(const QString &title, QString name, QWidget *parent)
    : DialogFrame(title, QStringLiteral("Delete"), parent)
    , m_name(std::move(name))
{
    setBoxSizes(QSize(341, 180), QSize(341, 180));
    auto *text = new TextMontserrat(bodyText(), TextMontserrat::Style{.size = 14,
                                                                      .color = bodyColour(),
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

QString DeleteEntryDialog::bodyText() const
{
    // The name is shown exactly as it was given, with nothing trimmed or quoted.
    return QStringLiteral("Delete ") + m_name;
}
