/*
 * Pairs a line edit with a square delete button that paints itself. The button's click is
 * re-emitted as deleteRequested carrying the row itself, so the owner can find which row to
 * remove. The owner sets the position and deletability after every change to its list.
 */
#include "widgets/excel/column_name_row.h"

#include "widgets/excel/excel_style.h"
#include "widgets/focus_ring.h"
#include "widgets/records/record_dialog_parts.h"
#include "widgets/single_line_edit.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QToolButton>

namespace {

// The red bin on a light red tile.
class DeleteTile : public QToolButton {
public:
    explicit DeleteTile(QWidget *parent)
        : QToolButton(parent)
    {
        setFixedSize(48, 48);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Delete column"));
        // Hover tracking repaints on enter and leave, so underMouse can pick the stronger tint.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Danger colour at alpha 46 under the mouse and 26 otherwise: a light red tile that
        // deepens on hover.
        p.setBrush(withAlpha(ExcelStyle::danger, underMouse() ? 46 : 26));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        const int icon = 22;
        p.drawPixmap((width() - icon) / 2, (height() - icon) / 2,
                     tintedPixmap(ExcelStyle::icon("delete"), ExcelStyle::danger, icon, devicePixelRatioF()));
        if (hasFocus())
            FocusRing::paint(p, QRectF(rect()), 8, Qt::white);
    }
};

} // namespace

ColumnNameRow::ColumnNameRow(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_field(new SingleLineEdit(text, this))
    , m_delete(new DeleteTile(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_field->setFixedHeight(48);
    m_field->setStyleSheet(RecordDialogParts::fieldStyle("QLineEdit", false));
    row->addWidget(m_field, 1);
    row->addWidget(m_delete);
    connect(m_delete, &QAbstractButton::clicked, this, [this] { emit deleteRequested(this); });
}

void ColumnNameRow::setPosition(int position)
{
    // The position is 0-based and the hint 1-based: position 0 shows "Column 1".
    m_field->setPlaceholderText(QStringLiteral("Column %1").arg(position + 1));
}

void ColumnNameRow::setDeletable(bool deletable)
{
    m_delete->setVisible(deletable);
}
