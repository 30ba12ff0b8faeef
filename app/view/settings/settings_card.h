#pragma once

#include "widgets/rounded_panel.h"

#include <QIcon>

class QVBoxLayout;

// A titled card of the settings page (`_SettingsCard`): an icon tile and
// the title over the card's content, at a fixed width. Content that needs
// the room may come closer to the sides than the title.
class SettingsCard : public RoundedPanel {
    Q_OBJECT
public:
    static constexpr int padding = 24;

    SettingsCard(int width, const QString &title, const QIcon &icon, int contentPadding = padding,
                 QWidget *parent = nullptr);

    // Where the content goes, under the title.
    QVBoxLayout *content() const { return m_content; }

private:
    QVBoxLayout *m_content;
};
