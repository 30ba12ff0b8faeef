/*
 * Lays out the column titles above the folder rows by asking ModernFolderCard for the geometry of
 * a row of the same width, so the titles line up with the painted columns. The select-all checkbox
 * reports changes as selectAllTapped, and setState maps a tri-state onto its value and partial
 * flag. placeTitles runs again on each resize and each inset change.
 */
#include "view/details/folder_table_header.h"

#include "view/details/kit/modern_checkbox.h"
#include "view/details/kit/table_header_text.h"
#include "view/details/modern_folder_card.h"

#include <algorithm>

FolderTableHeader::FolderTableHeader(QWidget *parent)
    : QWidget(parent)
{
    const KitStyle &style = KitStyle::folders();
    m_box = new ModernCheckbox(style, this);
    m_name = new TableHeaderText(style, QStringLiteral("Name"), this);
    m_date = new TableHeaderText(style, QStringLiteral("Registration Date"), this);
    m_actions = new TableHeaderText(style, QStringLiteral("Actions"), this);
    m_actions->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFixedHeight(barHeight);
    connect(m_box, &ModernCheckbox::changed, this, &FolderTableHeader::selectAllTapped);
}

void FolderTableHeader::setState(Qt::CheckState state)
{
    m_box->setValue(state == Qt::Checked);
    m_box->setPartial(state == Qt::PartiallyChecked);
}

int FolderTableHeader::wholeWidth() const
{
    // The date column must fit both the rows' dates and its own title, whichever is wider.
    const qreal column = std::max<qreal>(ModernFolderCard::dateColumnWidth(), m_date->wholeWidth());
    // "Name" and "Actions" have room to spare; a title's place is rounded
    // to whole pixels.
    return ModernFolderCard::widthForDateColumn(column + 1);
}

void FolderTableHeader::setRightInset(int inset)
{
    m_rightInset = inset;
    placeTitles();
}

void FolderTableHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTitles();
}

void FolderTableHeader::placeTitles()
{
    // The rows' columns, in a row as wide as the rows.
    const QRect row(0, 0, width() - m_rightInset, ModernFolderCard::rowHeight);
    const ModernFolderCard::Geometry g = ModernFolderCard::geometry(row);
    const auto place = [](QWidget *title, qreal left, qreal right) {
        title->setGeometry(QRectF(left, 0, right - left, barHeight).toRect());
    };
    // The checkbox keeps its own size and is centred vertically in the bar.
    m_box->move(qRound(g.checkbox.left()), (barHeight - m_box->height()) / 2);
    place(m_name, g.thumbnail.left(), g.name.right());
    place(m_date, g.date.left(), g.date.right());
    // Actions takes a fixed width that ends where the delete button ends.
    place(m_actions, g.remove.right() - ModernFolderCard::actionsWidth, g.remove.right());
}
