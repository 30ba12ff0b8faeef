/*
 * Shows a picture, a title and a subtitle in one column widget that moves between two pages of a
 * stacked layout: a scroll area and a plain holder. A ResponsiveWatcher's narrow flag sets the
 * text sizes through applyForm. Each resize or form change runs fit, which picks the picture's
 * side and whether the column scrolls. setImageBox rescales the loaded picture only when the side
 * changes, and setScrolling reparents the column to the page that is shown.
 */
#include "widgets/no_page_found.h"

#include "framework/responsive_watcher.h"
#include "utils/colors.h"
#include "widgets/focus_scroll.h"
#include "widgets/text_montserrat.h"

#include <QImageReader>
#include <QResizeEvent>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int pageMargin = 24;
constexpr int narrowImage = 200;
constexpr int wideImage = 400;
constexpr int pageGap = 5;

TextMontserrat::Style titleStyle()
{
    TextMontserrat::Style style;
    style.weight = 600;
    style.color = AppColors::richBlack;
    style.alignment = Qt::AlignCenter;
    return style;
}

TextMontserrat::Style subtitleStyle()
{
    QColor color = AppColors::richBlack;
    color.setAlphaF(0.5f);
    TextMontserrat::Style style;
    style.weight = 500;
    style.color = color;
    style.alignment = Qt::AlignCenter;
    style.lineHeight = 2;
    return style;
}

// Copies the whole style, so only the size changes.
void setTextSize(TextMontserrat *text, qreal size)
{
    TextMontserrat::Style style = text->style();
    style.size = size;
    text->setStyle(style);
}
} // namespace

NoPageFound::NoPageFound(const QString &title, const QString &subtitle, const QString &image, QWidget *parent)
    : QWidget(parent)
    , m_watcher(new ResponsiveWatcher(this))
    , m_column(new QWidget)
    , m_image(new QLabel(m_column))
    , m_title(new TextMontserrat(title, titleStyle(), m_column))
    , m_subtitle(new TextMontserrat(subtitle, subtitleStyle(), m_column))
    , m_scroll(new QScrollArea)
    , m_wide(new QWidget)
    , m_forms(new QStackedLayout(this))
{
    // The reader applies the file's own orientation, and the full-size picture is kept for later
    // rescaling; a missing asset leaves m_picture null and the label empty.
    QImageReader reader(assetPath(image));
    reader.setAutoTransform(true);
    m_picture = QPixmap::fromImage(reader.read());
    m_image->setAlignment(Qt::AlignCenter);

    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(m_image, 0, Qt::AlignHCenter);
    column->addWidget(m_title);
    column->addSpacing(pageGap);
    column->addWidget(m_subtitle);
    column->addStretch();

    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    FocusScroll::holdControls(m_scroll);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new QVBoxLayout(m_wide);
    m_wide->layout()->setContentsMargins(0, 0, 0, 0);

    m_forms->addWidget(m_scroll);
    m_forms->addWidget(m_wide);
    // Runs once now, so the column has a page before the first resize.
    applyForm(m_watcher->isNarrow());
    connect(m_watcher, &ResponsiveWatcher::narrowChanged, this, &NoPageFound::applyForm);
}

bool NoPageFound::isNarrow() const
{
    return m_narrow;
}

QSize NoPageFound::imageBoxSize() const
{
    return m_image->size();
}

TextMontserrat *NoPageFound::titleText() const
{
    return m_title;
}

TextMontserrat *NoPageFound::subtitleText() const
{
    return m_subtitle;
}

QScrollArea *NoPageFound::scrollArea() const
{
    return m_scroll;
}

bool NoPageFound::isScrollable() const
{
    return m_forms->currentWidget() == m_scroll && m_scroll->widget() == m_column;
}

QString NoPageFound::assetPath(const QString &image)
{
    if (image.startsWith(QLatin1Char(':')))
        return image;
    return QStringLiteral(":/") + image;
}

void NoPageFound::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fit();
}

void NoPageFound::applyForm(bool narrow)
{
    m_narrow = narrow;
    setTextSize(m_title, narrow ? 18 : 22);
    setTextSize(m_subtitle, narrow ? 14 : 18);
    fit();
}

void NoPageFound::fit()
{
    if (m_narrow) {
        setImageBox(narrowImage);
        setScrolling(true);
        return;
    }
    // Example: a 700 px high page with 60 px of text leaves 700 − 48 − 60 = 592, clamped to 400,
    // with no scrolling. At 300 px high it leaves 192, so the picture stays at 200 and the column
    // scrolls.
    const int textWidth = std::max(0, width() - 2 * pageMargin);
    const int texts = m_title->heightForWidth(textWidth) + pageGap + m_subtitle->heightForWidth(textWidth);
    const int left = height() - 2 * pageMargin - texts;
    setImageBox(std::clamp(left, narrowImage, wideImage));
    setScrolling(left < narrowImage);
}

void NoPageFound::setImageBox(int side)
{
    // Skipping an unchanged side avoids rescaling the picture on every resize.
    if (side == m_imageSide)
        return;
    m_imageSide = side;
    m_image->setFixedSize(side, side);
    if (!m_picture.isNull()) {
        const qreal ratio = devicePixelRatioF();
        // Scaling to physical pixels and tagging the ratio keeps the picture sharp on high-density
        // screens.
        QPixmap fitted = m_picture.scaled(QSize(side, side) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        fitted.setDevicePixelRatio(ratio);
        m_image->setPixmap(fitted);
    }
}

void NoPageFound::setScrolling(bool scrolling)
{
    if (scrolling) {
        if (m_scroll->widget() != m_column) {
            // The column leaves the holder's layout before the scroll area takes it as its widget.
            m_wide->layout()->removeWidget(m_column);
            m_scroll->setWidget(m_column);
        }
        m_forms->setCurrentWidget(m_scroll);
    } else {
        if (m_scroll->widget() == m_column)
            m_scroll->takeWidget();
        if (m_wide->layout()->indexOf(m_column) < 0)
            m_wide->layout()->addWidget(m_column);
        m_forms->setCurrentWidget(m_wide);
    }
}
