/*
 * Stacks three pages in one QStackedLayout and shows one at a time: a spinner over the loading
 * text, an empty state with an icon, a title and a hint, and the caller's row list. Each show
 * method records the state and switches the page. showEmpty also sets the two labels, which
 * emptyTitle and emptyHint read back.
 */
#include "view/local/local_content_area.h"

#include "view/local/local_page_style.h"
#include "view/local/local_row_list.h"
#include "widgets/loading_widget.h"
#include "widgets/tinted_pixmap.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Plain-text format shows a name with markup-like characters as written. The colour is set through
// the palette's WindowText role.
QLabel *plainLabel(const QString &text, int size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(LocalPageStyle::font(size, weight));
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

LocalContentArea::LocalContentArea(const QString &loadingText, LocalRowList *rows, QWidget *parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
    , m_rows(rows)
{
    m_loading = buildLoading(loadingText);
    m_empty = buildEmpty();
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_empty);
    // Adding the rows to the stack reparents them to this widget, which is how the area takes
    // them.
    m_stack->addWidget(m_rows);
    // Starts on the loading page, in line with the initial state value.
    showLoading();
}

QWidget *LocalContentArea::buildLoading(const QString &text)
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    // The stretches above and below centre the content vertically.
    column->addStretch();
    column->addWidget(new LoadingWidget(page), 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(plainLabel(text, 14, QFont::Medium, LocalPageStyle::slate, page));
    column->addStretch();
    return page;
}

QWidget *LocalContentArea::buildEmpty()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->addStretch();
    auto *icon = new QLabel(page);
    icon->setPixmap(tintedPixmap(LocalPageStyle::icon(QStringLiteral("folder_open")), LocalPageStyle::faint, 64,
                                 devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addSpacing(16);
    // The title and the hint start empty, and showEmpty fills them each time it is called.
    m_emptyTitle = plainLabel(QString(), 18, QFont::DemiBold, LocalPageStyle::accent, page);
    column->addWidget(m_emptyTitle);
    column->addSpacing(6);
    m_emptyHint = plainLabel(QString(), 14, QFont::Normal, LocalPageStyle::slate, page);
    column->addWidget(m_emptyHint);
    column->addStretch();
    return page;
}

void LocalContentArea::showLoading()
{
    m_state = State::loading;
    m_stack->setCurrentWidget(m_loading);
}

void LocalContentArea::showEmpty(const QString &title, const QString &hint)
{
    m_state = State::empty;
    m_emptyTitle->setText(title);
    m_emptyHint->setText(hint);
    m_stack->setCurrentWidget(m_empty);
}

void LocalContentArea::showRows()
{
    m_state = State::rows;
    m_stack->setCurrentWidget(m_rows);
}

QString LocalContentArea::emptyTitle() const
{
    return m_emptyTitle->text();
}

QString LocalContentArea::emptyHint() const
{
    return m_emptyHint->text();
}
