#pragma once

#include <QLabel>
#include <QString>

class ErrorBox;
class LinkLabel;
class QColor;
class QLayout;
class QVBoxLayout;
class QWidget;
class TextMontserrat;

// The pieces the account forms share.
namespace FormParts {
// The bold label above a field (`_buildLabel`).
TextMontserrat *label(const QString &text);
TextMontserrat *headline(const QString &text, qreal size);
TextMontserrat *subtitle(const QString &text, qreal size);
// A centred line: `lead` in grey followed by `link`.
QWidget *linkLine(const QString &lead, LinkLabel *link);
// The error box with the gap below it; both take room only while the box shows.
QLayout *errorRow(ErrorBox *box);
// A field's bold label, 8 px above the field.
void addLabelledField(QVBoxLayout *column, const QString &label, QWidget *field);
// Lays `form` and `panel` out in `screen` side by side, each on half of
// the width, the form on the left.
void besidePanel(QWidget *screen, QWidget *form, QWidget *panel);
// One of the account screens' symbols, `size` px square, in `color`.
QLabel *symbol(const QString &iconName, const QColor &color, int size);
// Sets the pixel size of `text`.
void resize(TextMontserrat *text, qreal size);
} // namespace FormParts
