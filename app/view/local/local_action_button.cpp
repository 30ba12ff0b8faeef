/*
 * Builds a rounded button from a tinted symbol and an optional plain-text title laid out in a row.
 * With no title it becomes a square of the look's height holding a larger symbol. Both labels go
 * through adoptContent, and the title also becomes the button's accessible name.
 */
#include "view/local/local_action_button.h"

#include "view/local/local_page_style.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QLabel>

LocalActionButton::LocalActionButton(const QString &icon, const QString &title, const Look &look, QWidget *parent)
    : InkButton(look.fill, look.radius, {}, parent)
    , m_title(title)
{
    setFixedHeight(look.height);
    auto *row = new QHBoxLayout(this);
    // With a title the margins are 14 on the left and 16 on the right. Without one they are zero,
    // so the square centres its 22-pixel symbol.
    const int side = title.isEmpty() ? 0 : 14;
    row->setContentsMargins(side, 0, side + (title.isEmpty() ? 0 : 2), 0);
    row->setSpacing(8);
    const int iconSize = title.isEmpty() ? 22 : 18;
    auto *symbol = new QLabel(this);
    symbol->setPixmap(tintedPixmap(LocalPageStyle::icon(icon), look.content, iconSize, devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    adoptContent(symbol);
    row->addWidget(symbol, 0, Qt::AlignCenter);
    if (title.isEmpty()) {
        setFixedWidth(look.height);
        return;
    }
    auto *text = new QLabel(title, this);
    text->setTextFormat(Qt::PlainText);
    text->setFont(LocalPageStyle::font(14, QFont::DemiBold));
    // Inside a button a label would take the button's text colour.
    text->setForegroundRole(QPalette::WindowText);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, look.content);
    text->setPalette(palette);
    adoptContent(text);
    row->addWidget(text);
    setAccessibleName(title);
}
