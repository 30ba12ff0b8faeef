/*
 * Small builders the account forms share: styled text for labels, headlines and subtitles, a
 * centred lead-plus-link line, the error box's row, a label-then-field block and tinted symbols.
 * besidePanel sets up the half-and-half screen layout, and resize changes the size of existing
 * text. Each builder returns a new widget or layout without a parent, so it belongs to whatever
 * layout it is added to.
 */
#include "view/init_screen/form_parts.h"

#include "view/init_screen/account_style.h"
#include "view/init_screen/error_box.h"
#include "view/init_screen/link_label.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace FormParts {

TextMontserrat *label(const QString &text)
{
    return new TextMontserrat(text, {.size = 14, .color = AccountStyle::ink, .weight = 600});
}

TextMontserrat *headline(const QString &text, qreal size)
{
    return new TextMontserrat(text, {.size = size, .color = AccountStyle::ink, .weight = 700});
}

TextMontserrat *subtitle(const QString &text, qreal size)
{
    return new TextMontserrat(text, {.size = size, .color = AccountStyle::muted, .lineHeight = 1.5});
}

QWidget *linkLine(const QString &lead, LinkLabel *link)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *leadText = new TextMontserrat(lead, {.size = 14, .color = AccountStyle::muted});
    // The fixed lead text and the fixed-size link sit side by side, and the outer stretches centre
    // the pair.
    leadText->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addStretch(1);
    row->addWidget(leadText);
    row->addWidget(link);
    row->addStretch(1);
    return line;
}

QLayout *errorRow(ErrorBox *box)
{
    auto *row = new QVBoxLayout;
    // The 20 px bottom margin is the gap between the error box and the first field.
    row->setContentsMargins(0, 0, 0, 20);
    row->addWidget(box);
    return row;
}

void addLabelledField(QVBoxLayout *column, const QString &label, QWidget *field)
{
    column->addWidget(FormParts::label(label));
    column->addSpacing(8);
    column->addWidget(field);
}

void besidePanel(QWidget *screen, QWidget *form, QWidget *panel)
{
    // With both policies Ignored, the content's size hints do not count and the equal stretch
    // factors alone split the width. Example: a 1200 px screen gives each side 600 px.
    form->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *row = new QHBoxLayout(screen);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(form, 1);
    row->addWidget(panel, 1);
}

void resize(TextMontserrat *text, qreal size)
{
    // The style is copied and only its size replaced, so colour, weight and line height are kept.
    TextMontserrat::Style style = text->style();
    style.size = size;
    text->setStyle(style);
}

QLabel *symbol(const QString &iconName, const QColor &color, int size)
{
    auto *label = new QLabel;
    label->setFixedSize(size, size);
    // Rendered at a fixed pixel ratio of 2.0, where IconTile passes the widget's own
    // devicePixelRatioF().
    label->setPixmap(tintedPixmap(AccountStyle::icon(iconName), color, size, 2.0));
    return label;
}

} // namespace FormParts
