/*
 * A red, wrapped plain-text label under a form field, hidden until a non-empty message is set.
 */
#include "widgets/form_message.h"

FormMessage::FormMessage(Qt::Alignment alignment, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(alignment);
    setStyleSheet(QStringLiteral("color: #E53935; font-size: 12px;"));
    hide();
}

void FormMessage::setMessage(const std::optional<QString> &message)
{
    m_message = message;
    setText(message.value_or(QString()));
    // An empty string is kept in m_message but hides the label.
    setVisible(message.has_value() && !message->isEmpty());
}
