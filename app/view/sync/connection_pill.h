#pragma once

#include <QWidget>

// The connection's state in the Wi-Fi tab (`_buildConnectionStatus`): a dark
// dot and "Connected" on a tinted ground, or a grey dot and
// "Not Connected".
class ConnectionPill : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionPill(QWidget *parent = nullptr);

    bool isConnected() const { return m_connected; }
    void setConnected(bool connected);
    QString text() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_connected = false;
};
