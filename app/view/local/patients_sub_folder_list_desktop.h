#pragma once

#include "model/storage/folder_item.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

class DeferredRefresh;
class DriveProvider;
class LocalBulkActions;
class LocalContentArea;
class LocalPageHeader;
class LocalRowList;
class LocalSelection;
class LocalSelectionBar;
struct LocalSelectionControls;
class LocalTableHeader;
class SearchBar;

// Page 13 of the main view, in offline work: the sub-folders of one
// record's folder in the local sync folder (DriveProvider's
// offlinePatientPath, read once), with the number of entries in each and
// how long ago each changed. The doctor searches them by name, selects
// some, deletes them from the disk, queues copies of them into a folder of
// their choice, watches the copy jobs, and opens one on the local files
// page. Lists the disk itself, off the UI thread; when loads overlap the
// one started last decides what is shown.
class PatientsSubFolderListDesktop : public QWidget {
    Q_OBJECT
public:
    // The blank right of the page where its rows do not need the room.
    static constexpr int rightMargin = 290;

    explicit PatientsSubFolderListDesktop(QWidget *parent = nullptr);
    ~PatientsSubFolderListDesktop() override;

    // Lists the record folder again; never fails.
    QCoro::Task<> _loadFolders();
    // The loaded folders whose lower-cased name holds the lower-cased query.
    QList<FolderItem> _filteredFolders() const;

    const QString &folderPath() const { return m_folderPath; }
    const QList<FolderItem> &folders() const { return m_folders; }
    bool isLoading() const { return m_loading; }
    LocalSelection *selection() const { return m_selection; }
    LocalBulkActions *actions() const { return m_actions; }

    // Parts, for checks and pictures.
    LocalPageHeader *header() const { return m_header; }
    SearchBar *searchBar() const { return m_search; }
    LocalSelectionBar *selectionBar() const { return m_bar; }
    LocalTableHeader *tableHeader() const { return m_tableHeader; }
    LocalContentArea *content() const { return m_content; }
    LocalRowList *rows() const { return m_rows; }

signals:
    // A load has ended and the page shows its outcome.
    void loadEnded();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The wide right margin gives way where a name needs the room.
    void fitMargins();
    void redraw();
    void onSelectionChanged();
    void onRowTapped(int index);
    void onButtonTapped(int index, int button);
    void toggleRow(int index);
    QStringList shownPaths() const;
    LocalSelectionControls controls() const;
    void _showTasksPanel();

    QPointer<DriveProvider> m_drive;
    QString m_folderPath;
    QList<FolderItem> m_folders;
    QList<FolderItem> m_shown;
    QString m_query;
    bool m_loading = true;
    quint64 m_loadGeneration = 0;

    LocalSelection *m_selection;
    LocalBulkActions *m_actions;
    DeferredRefresh *m_redraw;
    LocalPageHeader *m_header;
    SearchBar *m_search;
    LocalSelectionBar *m_bar;
    LocalTableHeader *m_tableHeader;
    LocalRowList *m_rows;
    LocalContentArea *m_content;
};
