#include "view/details/folder_empty_state.h"

#include "view/details/kit/kit_style.h"
#include "widgets/icon_tile.h"

#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

FolderEmptyState::FolderEmptyState(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addStretch();
    IconTile::Look look;
    look.size = 96;
    look.iconSize = 44;
    look.radius = 48;
    look.fill = KitColors::slate100;
    look.iconColor = KitColors::slate400;
    column->addWidget(new IconTile(QIcon(QStringLiteral(":/view/details/icons/folder_off.svg")), look, this), 0,
                      Qt::AlignHCenter);
    column->addSpacing(24);

    const auto addLine = [this, column](const QString &text, const QFont &font, const QColor &colour) {
        auto *label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setFont(font);
        label->setAlignment(Qt::AlignHCenter);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
        column->addWidget(label);
    };
    addLine(QStringLiteral("No Folders Found"), KitStyle::font(20, 700), KitColors::slate900);
    column->addSpacing(8);
    addLine(QStringLiteral("Create a new folder to get started"), KitStyle::font(14, 400), KitColors::slate500);
    column->addStretch();
}
