#pragma once

#include "model/use_case_type.h"
#include "widgets/records/record_list.h"

#include <QCoroTask>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <optional>

class ActiveFilterChip;
class AddNewButton;
class DeferredRefresh;
class DriveProvider;
class HomeFilterButton;
class HomeGreeting;
class NoPageFound;
class OfflineHomeView;
class OfflineRecords;
class QGridLayout;
class QStackedLayout;
class QStackedWidget;
class QVBoxLayout;
class RecordGridView;
class RecordListLoader;
class SearchBar;
class TextMontserrat;

// Page 1 of the main view: a greeting, the search field, the type filter,
// "Add New" and the grid of the signed-in doctor's records (all kinds),
// loaded from the REST server each time the page is made and whenever a
// record dialog closes. A load that fails says so in place of the grid.
// While offline mode is on it shows the offline view instead, the records
// synced into the sync folder; it redraws on every change of DriveProvider.
class DesktopHome : public QWidget {
    Q_OBJECT
public:
    enum class Content { grid, empty, failed };

    explicit DesktopHome(QWidget *parent = nullptr);
    ~DesktopHome() override;

    // Reloads the record list; never fails (a failure is shown and logged).
    QCoro::Task<> patientsList();
    // Reloads the disease library into DriveProvider; never fails.
    QCoro::Task<> listDiseases();
    void search(const QString &text);

    std::optional<UseCaseType> typeFilter() const { return m_typeFilter; }
    void setTypeFilter(const std::optional<UseCaseType> &kind);
    // The records the grid shows: the shown list under the type filter.
    QList<const ListPatientsResponseDatum *> filteredPatientsData() const;
    const RecordList &recordList() const;
    // True while a reload waits for its answer.
    bool isReloading() const;
    Content content() const;
    // What the page says when the last load failed; empty otherwise.
    const QString &failureText() const;

    // Parts, for checks and pictures.
    RecordGridView *grid() const { return m_grid; }
    SearchBar *searchBar() const { return m_search; }
    HomeFilterButton *filterButton() const { return m_filterButton; }
    AddNewButton *addButton() const { return m_addButton; }
    ActiveFilterChip *activeFilterChip() const { return m_chip; }
    NoPageFound *emptyState() const { return m_empty; }
    NoPageFound *failureState() const { return m_failed; }
    TextMontserrat *userText() const;
    bool showsOfflineView() const;
    OfflineHomeView *offlineView() const { return m_offlineView; }
    OfflineRecords *offlineRecords() const { return m_offline; }
    bool isSearchOneRow() const { return m_searchOneRow; }
    int sidePadding() const { return m_sidePadding; }

signals:
    // The list answer of a reload has arrived and is about to be shown.
    void recordsAnswered();
    // A reload has ended (loaded or failed) and the page shows its outcome.
    void recordsLoaded();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initState();
    void redraw();
    QCoro::Task<> initDeviceRoot(qint64 doctorId);
    void applyWidth(int width);
    void arrangeSearchRow(bool oneRow);
    void refreshContent();
    void _showFilterDialog();
    void _showUseCaseSelectionDialog();
    void _navigateToAddScreen(UseCaseType kind);
    void _navigateToEditScreen(const ListPatientsResponseDatum &record);
    void _navigateToDetailsScreen(const ListPatientsResponseDatum &record);
    // Shows a record dialog (in a box of `box` when given); the list reloads
    // once it is done with.
    void _showAddDialog(QWidget *content, std::optional<QSize> box);
    void deletePatientsDialog(QString patientId, QString folderId, QString patientName);
    static UseCaseType _getUseCaseFromPatient(const ListPatientsResponseDatum &record);

    RecordListLoader *m_records;
    std::optional<UseCaseType> m_typeFilter;

    QStackedLayout *m_views;
    QWidget *m_onlineView;
    OfflineHomeView *m_offlineView;
    OfflineRecords *m_offline;
    DeferredRefresh *m_redraw;
    QPointer<DriveProvider> m_drive;
    QVBoxLayout *m_top;
    HomeGreeting *m_greeting;
    QWidget *m_searchRow;
    QGridLayout *m_searchGrid;
    HomeFilterButton *m_filterButton;
    SearchBar *m_search;
    AddNewButton *m_addButton;
    QWidget *m_chipRow;
    ActiveFilterChip *m_chip;
    QWidget *m_contentArea;
    QStackedWidget *m_stack;
    RecordGridView *m_grid;
    NoPageFound *m_empty;
    NoPageFound *m_failed;
    int m_sidePadding = -1;
    bool m_searchOneRow = false;
};
