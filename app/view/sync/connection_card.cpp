/*
 * Builds the Wi-Fi connection card as three rows and a wrapping chip area. The card keeps no
 * connection state of its own: every gesture goes to a callback in Actions, and the owner pushes
 * the state back through the setters. m_discovered remembers the last address list, so repeated
 * identical updates do not rebuild the chips.
 */
#include "view/sync/connection_card.h"

#include "view/sync/address_chip.h"
#include "view/sync/address_field.h"
#include "view/sync/connection_pill.h"
#include "widgets/action_button.h"
#include "widgets/elided_label.h"
#include "widgets/flow_layout.h"
#include "widgets/panel_style.h"
#include "widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ConnectionCard::ConnectionCard(Actions actions, QWidget *parent)
    : RoundedPanel(parent)
    , m_actions(std::move(actions))
    , m_pill(new ConnectionPill)
    , m_peer(makePlainLabel(QString(), 13, 500, PanelStyle::grey, nullptr))
    , m_disconnect(new ActionButton(QStringLiteral("Disconnect"), QIcon(), {.fill = PanelStyle::red, .text = Qt::white},
                                    [this] { m_actions.disconnect(); }))
    , m_address(new AddressField)
    , m_connect(new ActionButton(QStringLiteral("Connect"), QIcon(), {.fill = PanelStyle::dark, .text = Qt::white},
                                 [this] { m_actions.connectStripped(m_address->text().trimmed()); }))
    , m_discover(new ActionButton(QStringLiteral("Auto-Discover"), PanelStyle::icon(QStringLiteral("search")),
                                  {.fill = Qt::white, .outline = PanelStyle::line, .text = PanelStyle::ink},
                                  [this] { m_actions.discover(); }))
    , m_status(new ElidedLabel(2, 13, 400, PanelStyle::grey))
    , m_chipArea(new QWidget)
    , m_chips(new FlowLayout(10, 10, m_chipArea))
{
    m_peer->setFont(PanelStyle::mono(13, 500));
    connect(m_address, &QLineEdit::returnPressed, this, [this] { m_actions.connectAsTyped(m_address->text()); });

    auto *stateRow = new QHBoxLayout;
    stateRow->setSpacing(12);
    stateRow->addWidget(m_pill);
    stateRow->addWidget(m_peer, 1);
    stateRow->addWidget(m_disconnect);

    auto *addressRow = new QHBoxLayout;
    addressRow->setSpacing(12);
    addressRow->addWidget(m_address, 1);
    addressRow->addWidget(m_connect, 0, Qt::AlignVCenter);

    auto *discoverRow = new QHBoxLayout;
    discoverRow->setSpacing(14);
    discoverRow->addWidget(m_discover);
    discoverRow->addWidget(m_status, 1, Qt::AlignVCenter);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(14);
    column->addLayout(stateRow);
    column->addLayout(addressRow);
    column->addLayout(discoverRow);
    column->addWidget(m_chipArea);

    // Puts the card in its disconnected state from the start: empty peer text and no "Disconnect"
    // button.
    setConnection(false, QString());
    setDiscovered({});
}

void ConnectionCard::setConnection(bool connected, const QString &peer)
{
    m_pill->setConnected(connected);
    // The peer text is cleared while disconnected, so no stale address stays beside "Not
    // Connected".
    m_peer->setText(connected ? peer : QString());
    m_disconnect->setVisible(connected);
}

void ConnectionCard::setStatus(const QString &status)
{
    m_status->setText(status);
}

void ConnectionCard::setScanning(bool scanning)
{
    m_discover->setBusy(scanning);
    m_discover->setText(scanning ? QStringLiteral("Scanning...") : QStringLiteral("Auto-Discover"));
}

void ConnectionCard::setDiscovered(const QStringList &addresses)
{
    // Skips the rebuild only when the list is unchanged and the layout still holds one chip per
    // address; otherwise the chips are rebuilt.
    if (addresses == m_discovered && m_chips->count() == addresses.size())
        return;
    m_discovered = addresses;
    m_chips->clear();
    for (const QString &address : addresses) {
        auto *chip = new AddressChip(address);
        // The address is captured by value, so each chip connects to its own phone.
        connect(chip, &QAbstractButton::clicked, this, [this, address] { m_actions.connectChip(address); });
        m_chips->addWidget(chip);
    }
    // An empty list hides the chip area, so it takes no room in the column.
    m_chipArea->setVisible(!addresses.isEmpty());
}

void ConnectionCard::setAddress(const QString &address)
{
    m_address->setText(address);
}

QString ConnectionCard::peerText() const
{
    return m_peer->text();
}

QLineEdit *ConnectionCard::addressField() const
{
    return m_address;
}

QString ConnectionCard::statusText() const
{
    return m_status->text();
}

QList<AddressChip *> ConnectionCard::chips() const
{
    // Reads the chip area's child widgets rather than a stored list, so it reports exactly what
    // the layout holds.
    return m_chipArea->findChildren<AddressChip *>();
}
