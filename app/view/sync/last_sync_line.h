#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;

// "Last sync: <time>" with an icon, centred (`_buildLastSyncInfo`).
class LastSyncLine : public QWidget {
    Q_OBJECT
public:
    explicit LastSyncLine(const QIcon &icon, QWidget *parent = nullptr);

    void setTime(const QString &time);
    QString text() const;

private:
    QLabel *m_text;
};
