/*
 * Builds a fixed-size dark pill button with a white icon and a one-line white title, centred side
 * by side. Taps go to the callback handed to InkButton, and titleText() returns the title widget
 * to callers.
 */
#include "widgets/upload_button.h"

#include "utils/colors.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QLabel>

#include <utility>

namespace {
constexpr int iconEdge = 24;
} // namespace

UploadButton::UploadButton(const QString &title, const QIcon &icon, std::function<void()> onTap, QWidget *parent)
    : InkButton(AppColors::richBlack2, 30, std::move(onTap), parent)
{
    setFixedSize(190, 48);
    setText(title);

    auto *iconLabel = new QLabel(this);
    // Passing devicePixelRatioF() lets the pixmap be rendered for this screen's density. The label
    // is then fixed to the same 24-pixel edge, so the layout never stretches it.
    iconLabel->setPixmap(tintedPixmap(icon, Qt::white, iconEdge, devicePixelRatioF()));
    iconLabel->setFixedSize(iconEdge, iconEdge);
    adoptContent(iconLabel);

    TextMontserrat::Style style;
    style.size = 16;
    style.weight = 500;
    style.color = QColor(Qt::white);
    style.lineLimit = 1;
    style.overflow = TextMontserrat::Overflow::Ellipsis;
    m_title = new TextMontserrat(title, style, this);
    adoptContent(m_title);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(15);
    // Stretches on both sides centre the icon and title as one group inside the 12-pixel side
    // margins.
    layout->addStretch();
    layout->addWidget(iconLabel, 0, Qt::AlignVCenter);
    layout->addWidget(m_title, 0, Qt::AlignVCenter);
    layout->addStretch();
}

TextMontserrat *UploadButton::titleText() const
{
    return m_title;
}
