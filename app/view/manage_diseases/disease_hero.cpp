/*
 * Paints the disease library's header panel: a rounded navy-to-slate gradient behind a row of the
 * medication tile, the title and subtitle column, and a counter box on the right. After
 * construction only the total's label changes, through setTotal, and totalText reads it back.
 */
#include "view/manage_diseases/disease_hero.h"

#include "widgets/catalogue/catalogue_style.h"
#include "widgets/icon_tile.h"
#include "widgets/text_montserrat.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Sets only size, weight and colour; every other style field keeps its default.
TextMontserrat *text(const QString &value, qreal size, int weight, const QColor &color, QWidget *parent)
{
    TextMontserrat::Style style;
    style.size = size;
    style.weight = weight;
    style.color = color;
    return new TextMontserrat(value, style, parent);
}

// The counter box at the panel's right.
class CounterBox : public QWidget {
public:
    explicit CounterBox(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(150, 76);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The translucent white pen and fill let the panel's gradient show through the box.
        p.setPen(QPen(QColor(255, 255, 255, 60), 1));
        p.setBrush(QColor(255, 255, 255, 30));
        // The half-pixel inset keeps the 1-pixel outline sharp and inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

} // namespace

DiseaseHero::DiseaseHero(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(28, 24, 28, 24);
    row->setSpacing(18);
    IconTile::Look look;
    look.size = 56;
    look.iconSize = 28;
    look.radius = 16;
    look.fill = QColor(255, 255, 255, 36);
    look.iconColor = Qt::white;
    row->addWidget(new IconTile(CatalogueStyle::icon(QStringLiteral("medication")), look, this), 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(text(QStringLiteral("Manage diseases"), 26, 700, Qt::white, this));
    texts->addWidget(text(QStringLiteral("Create, review, and update your disease library in one clean workspace."), 14,
                          400, QColor(0xCB, 0xD5, 0xE1), this));
    // Stretch 1 gives the texts all spare width, which pushes the counter to the right edge.
    row->addLayout(texts, 1);

    auto *counter = new CounterBox(this);
    auto *counterColumn = new QVBoxLayout(counter);
    counterColumn->setContentsMargins(16, 10, 16, 10);
    counterColumn->setSpacing(2);
    counterColumn->addWidget(text(QStringLiteral("Total entries"), 12, 500, QColor(0xCB, 0xD5, 0xE1), counter));
    // Shows 0 until the page calls setTotal.
    m_total = text(QStringLiteral("0"), 26, 700, Qt::white, counter);
    counterColumn->addWidget(m_total);
    row->addWidget(counter, 0, Qt::AlignVCenter);
}

void DiseaseHero::setTotal(int total)
{
    m_total->setText(QString::number(total));
}

QString DiseaseHero::totalText() const
{
    return m_total->text();
}

void DiseaseHero::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Runs diagonally, from the top-left corner to the bottom-right.
    QLinearGradient fill(0, 0, width(), height());
    fill.setColorAt(0, CatalogueStyle::navy);
    fill.setColorAt(1, QColor(0x1E, 0x3A, 0x5F));
    QPainterPath shape;
    // Only this path is filled, so the area outside the 20-pixel corners stays unpainted.
    shape.addRoundedRect(QRectF(rect()), 20, 20);
    p.fillPath(shape, fill);
}
