#pragma once

#include "view/main/header_card.h"
#include "view/main/storage_usage.h"

class IconTile;
class StorageBar;
class TextMontserrat;

// The header's storage card: a cloud tile, "Storage", the used and total
// amount, a bar filled to the share used and the percentage used.
class StorageCard : public HeaderCard {
    Q_OBJECT
public:
    explicit StorageCard(QWidget *parent = nullptr);

    bool isCompact() const { return m_compact; }
    void setCompact(bool compact);
    // The quota texts as they stand.
    void setUsage(const QString &usedGbText, const QString &totalGbText);

    const StorageUsage &usage() const { return m_usage; }
    TextMontserrat *amountText() const { return m_amount; }
    TextMontserrat *percentText() const { return m_percent; }
    StorageBar *bar() const { return m_bar; }

private:
    void arrange();

    bool m_compact = false;
    StorageUsage m_usage;
    IconTile *m_tile;
    TextMontserrat *m_caption;
    TextMontserrat *m_amount;
    StorageBar *m_bar;
    TextMontserrat *m_percent;
};
