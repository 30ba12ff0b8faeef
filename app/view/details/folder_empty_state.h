#pragma once

#include <QIcon>
#include <QWidget>

class IconTile;
class QLabel;

// What a record page shows when it has no rows: an icon in a grey circle,
// a title and a line below it.
class FolderEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit FolderEmptyState(QWidget *parent = nullptr);

    void setContent(const QIcon &icon, const QString &title, const QString &line);
    QString title() const;
    QString line() const;

private:
    IconTile *m_icon;
    QLabel *m_title;
    QLabel *m_line;
};
