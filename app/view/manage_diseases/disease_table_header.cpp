/*
 * Draws the head above the disease rows in two bands: a 52 px title band, laid out with widgets,
 * and a 36 px label band, painted by hand. The title band holds the title and a pill-shaped count
 * chip. The outer column's bottom margin keeps the layout out of the label band, which paintEvent
 * fills. The label rectangles come from DiseaseRowDelegate::columns, applied to the band minus the
 * insets that setRowInsets stores, so the labels line up over the rows' columns.
 */
#include "view/manage_diseases/disease_table_header.h"

#include "view/manage_diseases/disease_row_delegate.h"
#include "widgets/catalogue/catalogue_style.h"
#include "widgets/text_montserrat.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int titleHeight = 52;
constexpr int labelsHeight = 36;

const char *const labels[] = {"Name", "Created", "Updated", "Actions"};

// The rounded chip behind the count.
class Chip : public QWidget {
public:
    explicit Chip(QWidget *parent)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(CatalogueStyle::tint);
        // A corner radius of half the height makes both ends fully round, whatever height the
        // layout gives the chip.
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
};

} // namespace

DiseaseTableHeader::DiseaseTableHeader(QWidget *parent)
    : QWidget(parent)
{
    // The widget is always 52 + 36 = 88 px tall, so the layout can never stretch the title band
    // into the label band.
    setFixedHeight(titleHeight + labelsHeight);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(12);
    TextMontserrat::Style titleStyle;
    titleStyle.size = 17;
    titleStyle.weight = 700;
    titleStyle.color = CatalogueStyle::ink;
    row->addWidget(new TextMontserrat(QStringLiteral("Disease library"), titleStyle, this), 0, Qt::AlignVCenter);
    auto *chip = new Chip(this);
    auto *chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(12, 4, 12, 4);
    TextMontserrat::Style chipStyle;
    chipStyle.size = 12;
    chipStyle.weight = 600;
    chipStyle.color = CatalogueStyle::navy;
    m_chip = new TextMontserrat(QStringLiteral("0 items"), chipStyle, chip);
    chipRow->addWidget(m_chip);
    // A pill around its count, not the band's height.
    row->addWidget(chip, 0, Qt::AlignVCenter);
    row->addStretch();
    auto *column = new QVBoxLayout(this);
    // The bottom margin equals the label band, so the title row is centred in the top 52 px only,
    // and the painted band below stays free of widgets.
    column->setContentsMargins(0, 0, 0, labelsHeight);
    column->addLayout(row);
}

void DiseaseTableHeader::setCount(int shown)
{
    // Always "items", also for one.
    m_chip->setText(QString::number(shown) + QStringLiteral(" items"));
}

QString DiseaseTableHeader::chipText() const
{
    return m_chip->text();
}

void DiseaseTableHeader::setRowInsets(int left, int right)
{
    m_rowsLeft = left;
    m_rowsRight = right;
    // The labels depend on the insets only at paint time, so a repaint is enough to move them.
    update();
}

QList<QRect> DiseaseTableHeader::labelRects() const
{
    // The band spans from the left inset to the width minus the right inset. For example, a width
    // of 800 with insets 16 and 24 gives a 760 px wide rect at x 16, which columns then splits.
    const QRect overRows(m_rowsLeft, titleHeight, width() - m_rowsLeft - m_rowsRight, labelsHeight);
    return DiseaseRowDelegate::columns(overRows);
}

void DiseaseTableHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect band(0, titleHeight, width(), labelsHeight);
    p.fillRect(band, CatalogueStyle::page);
    p.setPen(CatalogueStyle::line);
    // Hairlines along the band's top and bottom separate it from the title above and the rows
    // below.
    p.drawLine(band.topLeft(), band.topRight());
    p.drawLine(band.bottomLeft(), band.bottomRight());
    p.setPen(CatalogueStyle::muted);
    QFont font = TextMontserrat::montserrat(12, 700);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    p.setFont(font);
    const QList<QRect> columns = labelRects();
    // Exactly four labels are drawn, so columns must return at least four rects. The last one,
    // ACTIONS, is right-aligned to sit over the buttons at the row's right end.
    for (int i = 0; i < 4; ++i) {
        const Qt::Alignment side = i == 3 ? Qt::AlignRight : Qt::AlignLeft;
        p.drawText(columns.at(i), side | Qt::AlignVCenter, QString::fromLatin1(labels[i]).toUpper());
    }
}
