/*
 * A list page with a notice label above a stack holding a loading spinner, the list view, a
 * failure view and an optional empty state. beginLoad() takes a LoadGuard ticket and clears the
 * list; showAnswer() or showFailure() then finishes the load. refresh() picks the stack page from
 * the failed flag, the answer and the shown count. The search field filters through the list, and
 * openDialog() reloads the page after its dialog route.
 */
#include "widgets/catalogue/catalogue_list_page.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "utils/failure_sentence.h"
#include "utils/failure_text.h"
#include "widgets/catalogue/catalogue_failure_view.h"
#include "widgets/catalogue/catalogue_logging.h"
#include "widgets/catalogue/catalogue_row_delegate.h"
#include "widgets/catalogue/catalogue_style.h"
#include "widgets/loading_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

CatalogueListPage::CatalogueListPage(CatalogueList::Search search, CatalogueListModel::RowKind kind,
                                     CatalogueRowDelegate *delegate, const QString &failureTitle, QWidget *parent)
    : QWidget(parent)
    , m_list(search)
    , m_search(new QLineEdit(this))
    , m_delegate(delegate)
{
    m_bodyArea = new QWidget(this);
    auto *column = new QVBoxLayout(m_bodyArea);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_notice = new QLabel(m_bodyArea);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600;").arg(CatalogueStyle::red.name()));
    m_notice->hide();
    column->addWidget(m_notice);

    m_stack = new QStackedWidget(m_bodyArea);
    m_loading = new LoadingWidget(m_stack);
    m_stack->addWidget(m_loading);
    m_view = new QListView(m_stack);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setUniformItemSizes(true);
    m_view->setMouseTracking(true);
    m_view->viewport()->setAttribute(Qt::WA_Hover);
    m_view->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // The model holds a reference to m_list, a member of this page, and the page parents the
    // model.
    m_model = new CatalogueListModel(m_list, kind, this);
    m_view->setModel(m_model);
    // The page becomes the delegate's parent, so the delegate lives as long as the view that uses
    // it.
    m_delegate->setParent(this);
    m_view->setItemDelegate(m_delegate);
    m_stack->addWidget(m_view);
    m_failure = new CatalogueFailureView(failureTitle, m_stack);
    m_stack->addWidget(m_failure);
    column->addWidget(m_stack, 1);

    // Delegate rows are shown rows; entryOf maps each one to its index in the answer, which
    // editEntry, deleteEntry and tapEntry receive.
    const auto entryOf = [this](int row) { return m_list.shown().at(row); };
    connect(m_delegate, &CatalogueRowDelegate::editRequested, this, [this, entryOf](int row) { editEntry(entryOf(row)); });
    connect(m_delegate, &CatalogueRowDelegate::deleteRequested, this,
            [this, entryOf](int row) { deleteEntry(entryOf(row)); });
    connect(m_delegate, &CatalogueRowDelegate::rowTapped, this, [this, entryOf](int row) { tapEntry(entryOf(row)); });
    connect(m_failure, &CatalogueFailureView::retryRequested, this, [this] { reload(); });
    connect(m_search, &QLineEdit::textChanged, this, &CatalogueListPage::search);
}

CatalogueListPage::Content CatalogueListPage::content() const
{
    QWidget *current = m_stack->currentWidget();
    if (current == m_loading)
        return Content::loading;
    if (current == m_view)
        return Content::list;
    // A current widget that is none of the three is the empty state.
    return current == m_failure ? Content::failed : Content::empty;
}

QString CatalogueListPage::notice() const
{
    return m_notice->text();
}

void CatalogueListPage::setEmptyState(QWidget *empty)
{
    m_empty = empty;
    // Refreshing at once lets an already loaded empty list switch to the new widget.
    m_stack->addWidget(empty);
    refresh();
}

LoadGuard::Ticket CatalogueListPage::beginLoad()
{
    const LoadGuard::Ticket ticket = m_loads.begin();
    m_list.clear();
    // Clearing the failure and the list makes refresh() show the loading page until showAnswer()
    // or showFailure() runs.
    m_failed = false;
    m_notice->clear();
    refresh();
    return ticket;
}

void CatalogueListPage::showAnswer(QList<CatalogueEntry> entries, const QString &notice)
{
    // A reload shows the whole answer, whatever the search field holds.
    m_list.setAnswer(std::move(entries));
    // An empty notice hides the label in refresh().
    m_notice->setText(notice);
    refresh();
    emit loaded();
}

void CatalogueListPage::showFailure(const std::exception_ptr &failure)
{
    qCDebug(lcCatalogue).noquote() << "Loading the list failed:" << failureText(failure);
    m_failed = true;
    // The fixed sentence is passed to failureSentence as its fallback text.
    m_failure->setReason(failureSentence(failure, QStringLiteral("The answer could not be read. Please try again.")));
    refresh();
    emit loaded();
}

QCoro::Task<> CatalogueListPage::openDialog(QWidget *dialog)
{
    Navigator *navigator = Navigator::of(this);
    // Without a navigator no route takes the dialog, so it is deleted here.
    if (!navigator) {
        delete dialog;
        co_return;
    }
    const QPointer<CatalogueListPage> self(this);
    auto *route = new DialogRoute(dialog, DialogRoute::ScrimTap::Ignored);
    // The page may be gone after the awaited push, so `self` is checked before reload().
    co_await navigator->push(route);
    if (self)
        self->reload();
}

void CatalogueListPage::search(const QString &text)
{
    m_list.search(text);
    refresh();
}

void CatalogueListPage::refresh()
{
    m_model->refresh();
    m_notice->setVisible(!m_notice->text().isEmpty());
    // A failure takes precedence; without an answer the spinner shows; an empty result shows the
    // empty state only if one was set, otherwise the empty list view.
    if (m_failed)
        m_stack->setCurrentWidget(m_failure);
    else if (!m_list.hasAnswer())
        m_stack->setCurrentWidget(m_loading);
    else if (m_list.shown().isEmpty() && m_empty)
        m_stack->setCurrentWidget(m_empty);
    else
        m_stack->setCurrentWidget(m_view);
    refreshed();
}
