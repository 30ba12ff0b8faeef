#pragma once

#include <QColor>
#include <QWidget>

// The orange box over the offline home view's records: a crossed-out Wi-Fi
// symbol and "Offline Mode - Viewing Synced Data".
class OfflineBanner : public QWidget {
    Q_OBJECT
public:
    static inline const QColor accent{0xFF, 0x98, 0x00};
    static inline const QColor textColor{0xE6, 0x51, 0x00};

    explicit OfflineBanner(QWidget *parent = nullptr);

    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
