/*
 * Paints the header row and turns a release on its select-all box into checkTapped. Every
 * placement comes from a LocalColumns built from the stored plan and the width less the right
 * inset, so the titles follow the rows' columns. The setters store their value and schedule a
 * repaint.
 */
#include "view/local/local_table_header.h"

#include "view/local/local_check_box.h"
#include "view/local/local_page_style.h"

#include <QMouseEvent>
#include <QPainter>

using namespace LocalPageStyle;

LocalTableHeader::LocalTableHeader(const LocalColumns::Plan &columns, QStringList middleTitles, QWidget *parent)
    : QWidget(parent)
    , m_plan(columns)
    , m_middleTitles(std::move(middleTitles))
{
    setFixedHeight(headerHeight);
}

void LocalTableHeader::setColumns(const LocalColumns::Plan &columns, QStringList middleTitles, bool checkBox)
{
    m_plan = columns;
    m_middleTitles = std::move(middleTitles);
    m_checkBox = checkBox;
    update();
}

void LocalTableHeader::setRightInset(int inset)
{
    m_rightInset = inset;
    update();
}

void LocalTableHeader::setTicked(bool ticked)
{
    // LocalSelectionControls::show sets this on every selection change, so an unchanged value
    // causes no repaint.
    if (ticked == m_ticked)
        return;
    m_ticked = ticked;
    update();
}

QStringList LocalTableHeader::titles() const
{
    return QStringList{QStringLiteral("Name")} + m_middleTitles + QStringList{QStringLiteral("Actions")};
}

LocalColumns LocalTableHeader::columns() const
{
    // Subtracting the inset leaves out the scroll bar's room: a 600 px header with a 12 px inset
    // lays out its columns over 588 px.
    return LocalColumns(m_plan, width() - m_rightInset);
}

QRect LocalTableHeader::checkRect() const
{
    // Empty when the header has no box.
    if (!m_checkBox)
        return {};
    return QRect(columns().checkLeft(), (height() - checkSize) / 2, checkSize, checkSize);
}

void LocalTableHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(surface);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);

    const LocalColumns places = columns();
    if (m_checkBox)
        paintLocalCheckBox(painter, QRectF(checkRect()), m_ticked);
    painter.setFont(LocalPageStyle::font(12, QFont::DemiBold));
    painter.setPen(slate);
    painter.drawText(QRect(places.nameLeft(), 0, places.nameRight() - places.nameLeft(), height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Name"));
    // Stops at whichever runs out first, the placed middle columns or the titles, so lists of
    // different lengths never index past either one.
    for (int column = 0; column < places.middleLefts().size() && column < m_middleTitles.size(); ++column)
        painter.drawText(QRect(places.middleLefts()[column], 0, places.middleWidths()[column], height()),
                         Qt::AlignLeft | Qt::AlignVCenter, m_middleTitles[column]);
    painter.drawText(QRect(places.actionsLeft(), 0, places.actionsWidth(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Actions"));
}

void LocalTableHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // The hit area reaches 8 px beyond the box on every side, so a box of side s answers taps
    // within a square of side s + 16, centred on it.
    if (m_checkBox && event->button() == Qt::LeftButton
        && checkRect().adjusted(-8, -8, 8, 8).contains(event->position().toPoint()))
        emit checkTapped();
}
