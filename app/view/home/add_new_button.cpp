/*
 * Builds the home page's "Add New" button on top of InkButton: a centred row of a white plus icon
 * and the label sits in a content widget that InkButton adopts, and setFullWidth switches the
 * width between fixed and stretching over its row.
 */
#include "view/home/add_new_button.h"

#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>

AddNewButton::AddNewButton(std::function<void()> onTap, QWidget *parent)
    : InkButton(QColor(0x04, 0x12, 0x27), 16, std::move(onTap), parent)
{
    setFixedHeight(56);
    setCursor(Qt::PointingHandCursor);
    auto *content = new QWidget(this);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(8);
    // The stretches on both sides keep icon and label centred however wide the button gets.
    row->addStretch();
    auto *icon = new QLabel(content);
    icon->setPixmap(tintedPixmap(QStringLiteral(":/home/icons/plus.svg"), Qt::white, 20, devicePixelRatioF()));
    row->addWidget(icon);
    auto *label = new QLabel(QStringLiteral("Add New"), content);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: white; font-size: 15px; font-weight: 600;"));
    row->addWidget(label);
    row->addStretch();
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);
    adoptContent(content);
    // Starts fixed; DesktopHome makes it full width when its search row wraps onto two rows.
    setFullWidth(false);
}

void AddNewButton::setFullWidth(bool fullWidth)
{
    m_fullWidth = fullWidth;
    // Only the horizontal policy changes; the height stays fixed at 56. updateGeometry makes the
    // layout take the new policy.
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}
