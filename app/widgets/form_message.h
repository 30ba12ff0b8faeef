#pragma once

#include <QLabel>

#include <optional>

// A field's message in red under the field; it takes no room while there
// is none.
class FormMessage : public QLabel {
    Q_OBJECT
public:
    explicit FormMessage(Qt::Alignment alignment = Qt::AlignLeft, QWidget *parent = nullptr);

    void setMessage(const std::optional<QString> &message);
    std::optional<QString> message() const { return m_message; }

private:
    std::optional<QString> m_message;
};
