/*
 * Sets up a fixed-height line edit with a placeholder, the monospaced face and a leading
 * decorative icon. Its style sheet takes every colour from the panel palette, and the :focus rule
 * swaps the border to the dark colour.
 */
#include "view/sync/address_field.h"

#include "widgets/decorative_icon.h"
#include "widgets/panel_style.h"

AddressField::AddressField(QWidget *parent)
    : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("Enter mobile IP (e.g., 192.168.1.100)"));
    setFont(PanelStyle::mono(14));
    setFixedHeight(fieldHeight);
    addDecorativeIcon(this, PanelStyle::icon(QStringLiteral("computer")), QLineEdit::LeadingPosition);
    setStyleSheet(QStringLiteral("QLineEdit { background: white; color: %1; border: 1px solid %2; border-radius: 10px;"
                                 " padding: 0 10px 0 4px; }"
                                 "QLineEdit:focus { border: 1px solid %3; }")
                      .arg(PanelStyle::ink.name(), PanelStyle::line.name(), PanelStyle::dark.name()));
}
