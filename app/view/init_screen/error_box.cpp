/*
 * Builds the error box as a tinted rounded box holding a red error symbol beside a text label that
 * takes the rest of the row. setText ties the box's visibility to whether the text is empty.
 */
#include "view/init_screen/error_box.h"

#include "view/init_screen/account_style.h"
#include "view/init_screen/form_parts.h"
#include "widgets/text_montserrat.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int boxIconSize = 20;
constexpr qreal boxRadius = 12;
const QColor textRed{0xB9, 0x1C, 0x1C};
} // namespace

ErrorBox::ErrorBox(QWidget *parent)
    : TintedBox(AccountStyle::errorTint, boxRadius, AccountStyle::errorOutline, parent)
    , m_text(new TextMontserrat(QString(), {.size = 13, .color = textRed, .weight = 500}, this))
{
    QLabel *icon = FormParts::symbol(QStringLiteral("error"), AccountStyle::errorRed, boxIconSize);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    // Top-aligned, so the symbol stays beside the first line when a long message wraps.
    row->addWidget(icon, 0, Qt::AlignTop);
    // Stretch factor 1 gives the text all the width left after the symbol and the 10 px gap.
    row->addWidget(m_text, 1);
    // Starts hidden; only setText with a non-empty text shows the box.
    hide();
}

QString ErrorBox::text() const
{
    return m_text->text();
}

void ErrorBox::setText(const QString &text)
{
    m_text->setText(text);
    setVisible(!text.isEmpty());
}
