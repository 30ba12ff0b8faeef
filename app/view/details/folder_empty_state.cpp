/*
 * Builds an empty-state panel: a round icon tile, a bold title and a lighter line, stacked and
 * centred vertically between two stretches. The constructor makes the widgets with no content;
 * setContent fills all three, and title and line read the labels back.
 */
#include "view/details/folder_empty_state.h"

#include "view/details/kit/kit_style.h"
#include "widgets/icon_tile.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *centredLine(const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Plain text, so a title or line is never read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    QPalette palette = label->palette();
    // The colour goes through WindowText, the palette role that QLabel draws its text with.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

FolderEmptyState::FolderEmptyState(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addStretch();
    IconTile::Look look;
    look.size = 96;
    look.iconSize = 44;
    // A radius of half the size makes the tile a circle.
    look.radius = 48;
    look.fill = KitColors::slate100;
    look.iconColor = KitColors::slate400;
    m_icon = new IconTile(QIcon(), look, this);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    column->addSpacing(24);
    m_title = centredLine(KitStyle::font(20, 700), KitColors::slate900, this);
    column->addWidget(m_title);
    column->addSpacing(8);
    m_line = centredLine(KitStyle::font(14, 400), KitColors::slate500, this);
    column->addWidget(m_line);
    column->addStretch();
}

void FolderEmptyState::setContent(const QIcon &icon, const QString &title, const QString &line)
{
    m_icon->setIcon(icon);
    m_title->setText(title);
    m_line->setText(line);
}

QString FolderEmptyState::title() const
{
    return m_title->text();
}

QString FolderEmptyState::line() const
{
    return m_line->text();
}
