#pragma once

#include <QIcon>
#include <QWidget>

#include <functional>

class QLabel;
class ToggleSwitch;

// One row of an options card (`_buildOptionTile`): an icon tile when an
// icon is given, the title over its description, and a switch at the
// right. The switch shows the value it is given; a click asks for the
// other one.
class OptionTile : public QWidget {
    Q_OBJECT
public:
    OptionTile(const QIcon &icon, const QString &title, const QString &description, std::function<void(bool)> onSwitch,
               QWidget *parent = nullptr);

    bool value() const;
    void setValue(bool on);
    void setDescription(const QString &description);
    QString title() const;
    QString description() const;
    ToggleSwitch *toggle() const { return m_switch; }

private:
    QLabel *m_title;
    QLabel *m_description;
    ToggleSwitch *m_switch;
};
