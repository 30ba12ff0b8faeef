#include "view/sync/address_field.h"

#include "view/sync/sync_style.h"

AddressField::AddressField(QWidget *parent)
    : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("Enter mobile IP (e.g., 192.168.1.100)"));
    setFont(SyncStyle::mono(14));
    setFixedHeight(fieldHeight);
    addAction(SyncStyle::icon(QStringLiteral("computer")), QLineEdit::LeadingPosition);
    setStyleSheet(QStringLiteral("QLineEdit { background: white; color: %1; border: 1px solid %2; border-radius: 10px;"
                                 " padding: 0 10px 0 4px; }"
                                 "QLineEdit:focus { border: 1px solid %3; }")
                      .arg(SyncStyle::ink.name(), SyncStyle::line.name(), SyncStyle::dark.name()));
}
