#pragma once

#include "model/storage/file_item.h"

#include <QCache>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

class ActionButton;
class DeferredRefresh;
class DriveProvider;
class LocalBulkActions;
class LocalContentArea;
class LocalPageHeader;
struct LocalRow;
class LocalRowList;
class LocalSelection;
class LocalSelectionBar;
struct LocalSelectionControls;
class LocalTableHeader;
class ResponsiveWatcher;
class SearchBar;
class ThumbnailWalks;

// Page 14 of the main view, in offline work: the entries of one local
// folder (DriveProvider's offlineFolderPath, read once), folders first,
// with thumbnails for pictures. The doctor searches them, opens a file with
// the system's application or a sub-folder in place, selects entries,
// deletes them from the disk, queues copies of them into a folder of their
// choice or of picked files into this one ("Upload"), and watches the copy
// jobs in a dialog of its own. Compact below a 1150 px window. Lists the
// disk itself, off the UI thread; when loads overlap the one started last
// decides what is shown.
class DesktopSubFolderFilesList : public QWidget {
    Q_OBJECT
public:
    static constexpr int compactBelow = 1150;

    explicit DesktopSubFolderFilesList(QWidget *parent = nullptr);
    ~DesktopSubFolderFilesList() override;

    // Lists the folder again; never fails.
    QCoro::Task<> _loadFiles();
    // Where the shown entries stand among the loaded ones: those whose
    // lower-cased name holds the lower-cased query.
    QList<qsizetype> _filteredFiles() const;
    // A folder entry opens in place, a file with the system's application.
    void openEntry(const QString &path);
    void _openFile(const QString &path);

    const QString &folderPath() const { return m_folderPath; }
    const QList<FileItem> &entries() const { return m_entries; }
    bool isLoading() const { return m_loading; }
    bool isCompact() const { return m_compact; }
    LocalSelection *selection() const { return m_selection; }
    LocalBulkActions *actions() const { return m_actions; }
    ThumbnailWalks *thumbnails() const { return m_walks; }

    // Parts, for checks and pictures.
    LocalPageHeader *header() const { return m_header; }
    ActionButton *uploadButton() const { return m_upload; }
    SearchBar *searchBar() const { return m_search; }
    LocalSelectionBar *selectionBar() const { return m_bar; }
    LocalTableHeader *tableHeader() const { return m_tableHeader; }
    LocalContentArea *content() const { return m_content; }
    LocalRowList *rows() const { return m_rows; }

signals:
    // A load has ended and the page shows its outcome.
    void loadEnded();

private:
    void redraw();
    void showSelection();
    void applyCompact(bool compact);
    LocalRow rowOf(const FileItem &entry, const QDateTime &now);
    QImage pictureOf(const FileItem &entry);
    void onThumbnail(const QString &path, const QByteArray &bytes);
    void onNoThumbnail(const QString &path);
    void onRowTapped(int index);
    void onButtonTapped(int index, int button);
    void toggleRow(int index);
    QStringList shownPaths() const;
    LocalSelectionControls controls() const;
    void _showTasksPanel();

    QPointer<DriveProvider> m_drive;
    QString m_folderPath;
    QList<FileItem> m_entries;
    // Where each loaded entry stands in m_entries, by path.
    QHash<QString, qsizetype> m_index;
    // Image entries of this listing that got no thumbnail: their tiles show
    // their kind instead of waiting.
    QSet<QString> m_noThumbnail;
    QList<qsizetype> m_shown;
    QString m_query;
    bool m_loading = true;
    bool m_compact = false;
    quint64 m_loadGeneration = 0;
    // Thumbnails decoded for drawing, the most recently drawn ones.
    QCache<QString, QImage> m_pictures;

    LocalSelection *m_selection;
    LocalBulkActions *m_actions;
    ThumbnailWalks *m_walks;
    DeferredRefresh *m_redraw;
    DeferredRefresh *m_repaint;
    ResponsiveWatcher *m_width;
    ActionButton *m_upload;
    LocalPageHeader *m_header;
    SearchBar *m_search;
    LocalSelectionBar *m_bar;
    LocalTableHeader *m_tableHeader;
    LocalRowList *m_rows;
    LocalContentArea *m_content;
};
