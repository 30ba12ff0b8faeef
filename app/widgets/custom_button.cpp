/*
 * Lays a centred Montserrat title over an InkButton of fixed size, fill and corner radius; the tap
 * callback is handed to the base.
 */
#include "widgets/custom_button.h"

#include "widgets/text_montserrat.h"

#include <QHBoxLayout>

#include <utility>

CustomButton::CustomButton(const QString &title, qreal height, qreal width, qreal radius, std::function<void()> onTap,
                           const QColor &fill, const QColor &textColor, qreal fontSize, int weight, QWidget *parent)
    : InkButton(fill, radius, std::move(onTap), parent)
{
    // Sizes are rounded to whole pixels, so a width of 40.5 becomes 41.
    setFixedSize(qRound(width), qRound(height));
    // The title is kept as the button's own text as well as being drawn by the label.
    setText(title);
    TextMontserrat::Style style;
    style.size = fontSize;
    style.color = textColor;
    style.weight = weight;
    style.alignment = Qt::AlignCenter;
    m_title = new TextMontserrat(title, style, this);
    adoptContent(m_title);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_title, 0, Qt::AlignCenter);
}

TextMontserrat *CustomButton::titleText() const
{
    return m_title;
}
