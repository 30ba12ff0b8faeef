/*
 * Lays out a branding copy in a CenteredColumn child and paints the gradient and grid behind it.
 * Resizes of this widget and layout requests of the column both lead to place(), which moves the
 * column to panelRect() and repaints; for a ContentHigh copy that rectangle follows the content's
 * height, so the dark background and the content move together. On resize an adaptive copy picks
 * one of two size sets through setDense, which resizes the texts and spacers and invalidates the
 * column's layout.
 */
#include "view/init_screen/branding_panel.h"

#include "view/init_screen/account_style.h"
#include "view/init_screen/centered_column.h"
#include "view/init_screen/feature_item.h"
#include "view/init_screen/form_parts.h"
#include "view/init_screen/grid_painter.h"
#include "view/init_screen/tagline_pill.h"
#include "widgets/text_montserrat.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The sizes that change with density; the others stay.
struct Sizes {
    int margin;
    qreal name;
    qreal tagline;
    int gapBelowPill;
    qreal headline;
    int gapBelowHeadline;
    qreal paragraph;
    int gapBeforeFeatures;
};

// Values in the order of Sizes' fields; e.g. the margin is 60 normally and 36 dense, the headline
// 32 and 26.
constexpr Sizes normalSizes{60, 56, 13, 40, 32, 24, 15, 48};
constexpr Sizes denseSizes{36, 42, 12, 28, 26, 18, 14, 28};
// These gaps keep their size at both densities.
constexpr int gapBelowName = 8;
constexpr int featureSpacing = 20;

} // namespace

BrandingPanel::BrandingPanel(BrandingCopy copy, QWidget *parent)
    : QWidget(parent)
    , m_copy(std::move(copy))
    , m_content(new CenteredColumn(this))
    , m_name(new TextMontserrat(QStringLiteral("Vandro"), {.color = Qt::white, .weight = 800}))
    , m_tagline(new TaglinePill(QStringLiteral("Data Management Tool"), normalSizes.tagline))
    , m_headline(new TextMontserrat(m_copy.headline, {.color = Qt::white, .weight = 600, .lineHeight = 1.3}))
    , m_paragraph(new TextMontserrat(m_copy.paragraph,
                                     {.color = withOpacity(Qt::white, 0.7), .lineHeight = 1.7}))
    , m_gapBelowPill(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed))
    , m_gapBelowHeadline(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed))
    , m_gapBeforeFeatures(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed))
{
    // Every copy scrolls when its content is taller than the screen, so no
    // line of it is cut off.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    QVBoxLayout *column = m_content->columnLayout();
    column->addWidget(m_name);
    column->addSpacing(gapBelowName);
    column->addWidget(m_tagline, 0, Qt::AlignLeft);
    column->addSpacerItem(m_gapBelowPill);
    column->addWidget(m_headline);
    column->addSpacerItem(m_gapBelowHeadline);
    column->addWidget(m_paragraph);
    column->addSpacerItem(m_gapBeforeFeatures);
    // A spacing goes only between feature rows, never before the first.
    for (qsizetype i = 0; i < m_copy.features.size(); ++i) {
        if (i > 0)
            column->addSpacing(featureSpacing);
        column->addWidget(new FeatureItem(m_copy.features.at(i), m_copy.arrangement));
    }
    // A layout change in the column, such as new text sizes or wrapping, has to move a ContentHigh
    // panel; this filter catches it.
    m_content->column()->installEventFilter(this);
    // Every copy starts with the normal sizes; resizeEvent may switch an adaptive one to dense.
    setDense(false);
}

QRect BrandingPanel::panelRect() const
{
    if (m_copy.placement == BrandingCopy::Placement::FullHeight)
        return rect();
    // The content's height at this width, capped at this half's height and centred vertically;
    // e.g. 600 wanted in a 900 high half gives y 150 and height 600, while 1200 wanted gives the
    // whole half.
    const int wanted = m_content->contentHeightFor(width());
    const int panelHeight = qMin(wanted, height());
    return QRect(0, (height() - panelHeight) / 2, width(), panelHeight);
}

void BrandingPanel::paintEvent(QPaintEvent *)
{
    const QRect panel = panelRect();
    QPainter painter(this);
    // The gradient runs diagonally across the panel rectangle only, not across the whole half.
    QLinearGradient gradient(panel.topLeft(), panel.bottomRight());
    gradient.setColorAt(0, AccountStyle::panelTop);
    gradient.setColorAt(1, AccountStyle::panelBottom);
    painter.fillRect(panel, gradient);
    // Translated so the grid starts at the panel's top-left corner rather than the half's.
    painter.translate(panel.topLeft());
    GridPainter::paint(painter, panel.size());
}

void BrandingPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // E.g. a half 500 wide is dense whatever its height, and one 600 by 800 is not; a copy that is
    // not adaptive keeps the normal sizes.
    if (m_copy.adaptive)
        setDense(width() < denseBelowWidth || height() < denseBelowHeight);
    // Runs after setDense so panelRect measures the content with the new sizes.
    place();
}

bool BrandingPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content->column() && event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::eventFilter(watched, event);
}

void BrandingPanel::setDense(bool dense)
{
    m_dense = dense;
    const Sizes &sizes = dense ? denseSizes : normalSizes;
    FormParts::resize(m_name, sizes.name);
    m_tagline->setTextSize(sizes.tagline);
    FormParts::resize(m_headline, sizes.headline);
    FormParts::resize(m_paragraph, sizes.paragraph);
    m_gapBelowPill->changeSize(0, sizes.gapBelowPill, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_gapBelowHeadline->changeSize(0, sizes.gapBelowHeadline, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_gapBeforeFeatures->changeSize(0, sizes.gapBeforeFeatures, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Invalidated so the new spacer heights and text sizes are measured again.
    m_content->columnLayout()->invalidate();
    m_content->setMetrics(sizes.margin, sizes.margin, QWIDGETSIZE_MAX);
}

void BrandingPanel::place()
{
    const QRect panel = panelRect();
    // place runs on every layout request of the column, so the geometry is set only when it
    // differs.
    if (m_content->geometry() != panel)
        m_content->setGeometry(panel);
    // Repainted because the panel rectangle can move even when the column keeps its geometry.
    update();
}
