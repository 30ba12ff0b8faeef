#include "view/details/folder_color_row.h"

#include "utils/colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

class FolderColorRow::Swatches : public QWidget {
public:
    explicit Swatches(FolderColorRow *row)
        : m_row(row)
    {
        setCursor(Qt::PointingHandCursor);
        const int count = int(row->m_palette.size());
        setFixedSize(count * swatchSide + std::max(0, count - 1) * swatchGap, swatchSide + 4);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < m_row->m_palette.size(); ++i) {
            const QString &text = m_row->m_palette.at(i);
            const QRectF swatch(m_row->swatchRect(i));
            p.setPen(Qt::NoPen);
            p.setBrush(fromHex(text).value_or(Qt::black));
            p.drawEllipse(swatch);
            if (m_row->m_selected && *m_row->m_selected == text) {
                const qreal unit = swatch.width() / 24.0;
                QPainterPath tick;
                tick.moveTo(swatch.topLeft() + QPointF(6.5, 12.5) * unit);
                tick.lineTo(swatch.topLeft() + QPointF(10.5, 16.5) * unit);
                tick.lineTo(swatch.topLeft() + QPointF(17.5, 8.5) * unit);
                p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                p.drawPath(tick);
            }
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        for (int i = 0; i < m_row->m_palette.size(); ++i) {
            if (m_row->swatchRect(i).contains(event->position().toPoint())) {
                m_row->setSelected(m_row->m_palette.at(i));
                emit m_row->chosen(m_row->m_palette.at(i));
                return;
            }
        }
    }

private:
    FolderColorRow *m_row;
};

FolderColorRow::FolderColorRow(const QStringList &palette, QWidget *parent)
    : QScrollArea(parent)
    , m_palette(palette)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    setWidget(new Swatches(this));
    widget()->setAutoFillBackground(false);
    setFixedHeight(widget()->height() + horizontalScrollBar()->sizeHint().height() + 4);
}

void FolderColorRow::setSelected(const std::optional<QString> &colour)
{
    m_selected = colour;
    widget()->update();
}

QRect FolderColorRow::swatchRect(int index) const
{
    return QRect(index * (swatchSide + swatchGap), 2, swatchSide, swatchSide);
}
