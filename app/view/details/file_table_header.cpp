/*
 * Lays the column titles over the same geometry the file rows use, so each title lines up with its
 * column at any width. placeTitles works out positions from ModernFileCard::geometry for a row as
 * wide as the header minus the scroll bar inset. It runs on every resize and every inset change.
 * The select-all box shows a three-state value pushed in by setState, and its changed signal is
 * passed on as selectAllTapped.
 */
#include "view/details/file_table_header.h"

#include "view/details/kit/kit_style.h"
#include "view/details/kit/modern_checkbox.h"
#include "view/details/kit/table_header_text.h"
#include "view/details/modern_file_card.h"

#include <algorithm>

FileTableHeader::FileTableHeader(QWidget *parent)
    : QWidget(parent)
{
    const KitStyle &style = KitStyle::files();
    m_box = new ModernCheckbox(style, this);
    m_name = new TableHeaderText(style, QStringLiteral("Name"), this);
    m_created = new TableHeaderText(style, QStringLiteral("Date Created"), this);
    m_size = new TableHeaderText(style, QStringLiteral("Size"), this);
    m_modified = new TableHeaderText(style, QStringLiteral("Modified"), this);
    m_actions = new TableHeaderText(style, QStringLiteral("Actions"), this);
    m_actions->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFixedHeight(barHeight);
    connect(m_box, &ModernCheckbox::changed, this, &FileTableHeader::selectAllTapped);
}

void FileTableHeader::setState(Qt::CheckState state)
{
    // Both flags come from one state: PartiallyChecked leaves the value false and shows the
    // partial mark.
    m_box->setValue(state == Qt::Checked);
    m_box->setPartial(state == Qt::PartiallyChecked);
}

QStringList FileTableHeader::titles() const
{
    return {m_name->text(), m_created->text(), m_size->text(), m_modified->text(), m_actions->text()};
}

int FileTableHeader::wholeWidth() const
{
    // Starts from the width the rows' dates need. The middle columns share one width, so the
    // widest of that and the three titles sets it.
    qreal column = ModernFileCard::dateColumnWidth();
    for (const TableHeaderText *title : {m_created, m_size, m_modified})
        column = std::max<qreal>(column, title->wholeWidth());
    // "Name" and "Actions" have room to spare; a title's place is rounded
    // to whole pixels.
    return ModernFileCard::widthForColumns(column + 1);
}

void FileTableHeader::setRightInset(int inset)
{
    m_rightInset = inset;
    placeTitles();
}

void FileTableHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTitles();
}

void FileTableHeader::placeTitles()
{
    // The rows' columns, in a row as wide as the rows.
    const QRect row(0, 0, width() - m_rightInset, ModernFileCard::rowHeight);
    const ModernFileCard::Geometry g = ModernFileCard::geometry(row);
    // toRect rounds the fractional column edges to whole pixels, which is why wholeWidth adds one
    // pixel of slack.
    const auto place = [](QWidget *title, qreal left, qreal right) {
        title->setGeometry(QRectF(left, 0, right - left, barHeight).toRect());
    };
    // The box is centred vertically in the 40 px bar, at the left edge of the rows' checkbox
    // column.
    m_box->move(qRound(g.checkbox.left()), (barHeight - m_box->height()) / 2);
    // The Name title runs from the thumbnail's left edge, so it starts above the picture as well
    // as the name.
    place(m_name, g.thumbnail.left(), g.name.right());
    place(m_created, g.created.left(), g.created.right());
    place(m_size, g.size.left(), g.size.right());
    place(m_modified, g.modified.left(), g.modified.right());
    place(m_actions, g.actions.left(), g.actions.right());
}
