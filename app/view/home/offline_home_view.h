#pragma once

#include <QWidget>

class HomeGreeting;
class NoPageFound;
class OfflineBanner;
class OfflineRecords;
class QStackedLayout;
class QStackedWidget;
class QVBoxLayout;
class RecordGridView;
struct ListPatientsResponseDatum;

// The home page while offline mode is on: the records synced into the sync
// folder, in file order, as cards without actions under the offline banner.
// A card opens the record's local folder on the local folders page (13);
// no search, filter, "Add New", Edit or Delete.
class OfflineHomeView : public QWidget {
    Q_OBJECT
public:
    enum class Content { syncFolderNotSet, records, noSyncedData };

    // `records` must outlive the view.
    explicit OfflineHomeView(OfflineRecords *records, QWidget *parent = nullptr);

    // Run at every drawing of the page while offline: reads the sync folder
    // when it changed, and shows what is loaded.
    void _buildOfflineView();

    Content content() const;
    HomeGreeting *greeting() const { return m_greeting; }
    OfflineBanner *banner() const { return m_banner; }
    RecordGridView *grid() const { return m_grid; }
    NoPageFound *notSetState() const { return m_notSet; }
    NoPageFound *noDataState() const { return m_noData; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showRecords();
    void showForm();
    void open(const ListPatientsResponseDatum &record);
    void applyWidth(int width);

    OfflineRecords *m_records;
    QStackedLayout *m_forms;
    NoPageFound *m_notSet;
    QWidget *m_listed;
    QVBoxLayout *m_top;
    HomeGreeting *m_greeting;
    OfflineBanner *m_banner;
    QWidget *m_contentArea;
    QStackedWidget *m_content;
    RecordGridView *m_grid;
    NoPageFound *m_noData;
    int m_sidePadding = -1;
};
