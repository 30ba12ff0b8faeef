/*
 * Lays out the editor's top bar in one row: a round back arrow, a column with the title over a
 * size line, then four action buttons. The size line starts empty and shows text only after
 * setSize is called; sizeShown reads back exactly what it shows. The bar paints its own white
 * background and a one-pixel grey line along its bottom edge.
 */
#include "widgets/excel/excel_top_bar.h"

#include "widgets/excel/excel_style.h"
#include "widgets/excel/top_bar_button.h"
#include "widgets/focus_ring.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The round back arrow.
class BackArrow : public QToolButton {
public:
    explicit BackArrow(QWidget *parent)
        : QToolButton(parent)
    {
        setFixedSize(40, 40);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Back"));
        // WA_Hover makes the button repaint when the mouse enters or leaves it, which paintEvent
        // needs for its hover circle.
        setAttribute(Qt::WA_Hover);
    }

protected:
    // Draws the layers in order: the faint hover circle, then the focus ring, then the arrow on
    // top.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 18));
            p.drawEllipse(QRectF(rect()));
        }
        if (hasFocus())
            FocusRing::paint(p, QRectF(rect()), width() / 2.0, Qt::white);
        // The 22 px arrow is centred; in the 40 px button it starts at (9, 9).
        const int icon = 22;
        p.drawPixmap((width() - icon) / 2, (height() - icon) / 2,
                     tintedPixmap(ExcelStyle::icon("arrow_back"), ExcelStyle::ink, icon, devicePixelRatioF()));
    }
};

} // namespace

ExcelTopBar::ExcelTopBar(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(ExcelStyle::topBarHeight);
    auto *row = new QHBoxLayout(this);
    // The bottom margin of 1 keeps child widgets off the one-pixel line that paintEvent draws on
    // the last row.
    row->setContentsMargins(16, 0, 20, 1);
    row->setSpacing(10);

    m_back = new BackArrow(this);
    row->addWidget(m_back);
    row->addSpacing(4);

    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    TextMontserrat::Style titleStyle;
    titleStyle.size = 18;
    titleStyle.weight = 600;
    titleStyle.color = ExcelStyle::ink;
    titleStyle.overflow = TextOverflow::Ellipsis;
    titleStyle.lineLimit = 1;
    // Stretches above and below centre the title and size lines vertically within the 70 px bar.
    names->addStretch();
    names->addWidget(new TextMontserrat(title, titleStyle, this));
    TextMontserrat::Style sizeStyle;
    sizeStyle.size = 12;
    sizeStyle.weight = 500;
    sizeStyle.color = QColor(0x75, 0x75, 0x75);
    m_size = new TextMontserrat(QString(), sizeStyle, this);
    names->addWidget(m_size);
    names->addStretch();
    // Stretch factor 1 gives this column all the spare width, so the buttons stay at the right. A
    // long title is cut with an ellipsis on one line rather than pushing the buttons away.
    row->addLayout(names, 1);

    m_addRow = new TopBarButton("plus", QStringLiteral("Add Row"), ExcelStyle::addRowTint, false, this);
    m_addColumn = new TopBarButton("column", QStringLiteral("Add Column"), ExcelStyle::addColumnTint, false, this);
    m_duplicate = new TopBarButton("copy", QStringLiteral("Duplicate"), ExcelStyle::duplicateTint, false, this);
    // Save is the only button given true for the fourth argument; the other three pass false.
    m_save = new TopBarButton("save", QStringLiteral("Save"), ExcelStyle::saveFill, true, this);
    for (TopBarButton *button : {m_addRow, m_addColumn, m_duplicate, m_save})
        row->addWidget(button);
}

QString ExcelTopBar::sizeText(int columns, int rows)
{
    // Formats the size with a bullet between the counts, e.g. sizeText(3, 12) gives "3 columns •
    // 12 rows".
    return QStringLiteral("%1 columns \u2022 %2 rows").arg(columns).arg(rows);
}

void ExcelTopBar::setSize(int columns, int rows)
{
    m_size->setText(sizeText(columns, rows));
}

QString ExcelTopBar::sizeShown() const
{
    return m_size->text();
}

void ExcelTopBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The grey line is one pixel high, on the bar's last pixel row.
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xE0, 0xE0, 0xE0));
}
