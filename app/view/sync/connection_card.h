#pragma once

#include "widgets/rounded_panel.h"

#include <QList>
#include <QStringList>

#include <functional>

class ActionButton;
class AddressChip;
class AddressField;
class ConnectionPill;
class ElidedLabel;
class FlowLayout;
class QLabel;
class QLineEdit;

// The Wi-Fi tab's connection card (`_buildConnectionCard`): the state, the
// phone it is connected to and "Disconnect"; the address field and
// "Connect"; "Auto-Discover" and the last status text; and a chip per
// discovered phone.
class ConnectionCard : public RoundedPanel {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString &host)> connectAsTyped;  // Return in the field
        std::function<void(const QString &host)> connectStripped; // "Connect"
        std::function<void(const QString &address)> connectChip;
        std::function<void()> disconnect;
        std::function<void()> discover;
    };

    explicit ConnectionCard(Actions actions, QWidget *parent = nullptr);

    // `peer`: the connected phone's address and platform, shown beside the
    // state.
    void setConnection(bool connected, const QString &peer);
    void setStatus(const QString &status);
    void setScanning(bool scanning);
    void setDiscovered(const QStringList &addresses);
    void setAddress(const QString &address);

    ConnectionPill *pill() const { return m_pill; }
    QString peerText() const;
    ActionButton *disconnectButton() const { return m_disconnect; }
    QLineEdit *addressField() const;
    ActionButton *connectButton() const { return m_connect; }
    ActionButton *discoverButton() const { return m_discover; }
    QString statusText() const;
    QList<AddressChip *> chips() const;

private:
    Actions m_actions;
    ConnectionPill *m_pill;
    QLabel *m_peer;
    ActionButton *m_disconnect;
    AddressField *m_address;
    ActionButton *m_connect;
    ActionButton *m_discover;
    ElidedLabel *m_status;
    QWidget *m_chipArea;
    FlowLayout *m_chips;
    QStringList m_discovered;
};
