#pragma once

#include "utils/load_guard.h"
#include "widgets/catalogue/catalogue_list.h"
#include "widgets/catalogue/catalogue_list_model.h"

#include <QCoroTask>
#include <QWidget>

#include <exception>

class CatalogueFailureView;
class CatalogueRowDelegate;
class LoadingWidget;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;

// What the disease library, the categories and the category fields pages
// share: a search field, and a body that shows a progress indicator while
// no answer is held, the rows of the shown entries, the page's empty state,
// or what failed with "Retry". Loads may overlap: only the newest one's
// answer or failure applies. Every dialog the page opens reloads the list
// when it closes, however it closes.
class CatalogueListPage : public QWidget {
    Q_OBJECT
public:
    enum class Content { loading, list, empty, failed };

    Content content() const;
    const CatalogueList &list() const { return m_list; }
    QLineEdit *searchField() const { return m_search; }
    QListView *listView() const { return m_view; }
    CatalogueRowDelegate *rowDelegate() const { return m_delegate; }
    CatalogueFailureView *failureView() const { return m_failure; }
    // The line above the rows about entries the answer held but the page
    // could not read; empty for none.
    QString notice() const;

    // Starts a new load of the list.
    virtual void reload() = 0;

signals:
    // A load has ended (answer or failure) and the page shows its outcome.
    void loaded();

protected:
    CatalogueListPage(CatalogueList::Search search, CatalogueListModel::RowKind kind, CatalogueRowDelegate *delegate,
                      const QString &failureTitle, QWidget *parent = nullptr);

    // The notice line above the body's stack; the page places it.
    QWidget *body() const { return m_bodyArea; }
    // The widget shown while the shown list is empty.
    void setEmptyState(QWidget *empty);

    LoadGuard::Ticket beginLoad();
    bool isNewestLoad(LoadGuard::Ticket ticket) const { return m_loads.isNewest(ticket); }
    // Shows a new answer, in the server's order; `notice` says what of it
    // could not be read.
    void showAnswer(QList<CatalogueEntry> entries, const QString &notice = QString());
    void showFailure(const std::exception_ptr &failure);

    // Shows `dialog` over the window, then reloads.
    QCoro::Task<> openDialog(QWidget *dialog);

    // After every change of what the body shows.
    virtual void refreshed() {}
    // The entry index (into list().entries()) of a row's action.
    virtual void editEntry(int entry) = 0;
    virtual void deleteEntry(int entry) = 0;
    virtual void tapEntry(int) {}

private:
    void search(const QString &text);
    void refresh();

    CatalogueList m_list;
    LoadGuard m_loads;
    QString m_failureText;
    bool m_failed = false;

    QLineEdit *m_search;
    QWidget *m_bodyArea;
    QLabel *m_notice;
    QStackedWidget *m_stack;
    LoadingWidget *m_loading;
    QListView *m_view;
    CatalogueListModel *m_model;
    CatalogueRowDelegate *m_delegate;
    QWidget *m_empty = nullptr;
    CatalogueFailureView *m_failure;
};
