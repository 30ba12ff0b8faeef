/*
 * A full-page spreadsheet editor: a top bar, a hint strip, and a stacked area showing a loading
 * view, the grid or a failure view. A SheetDocument owns the model and loads and saves it. refresh
 * picks the shown view and enables buttons from the document's load and save state and the
 * duplication state. Grid and menu actions become model edits. Dialogs are awaited coroutines;
 * because the sheet can change while one is open, each records row and column ids and finds the
 * cell again afterwards, and a QPointer guards against the viewer having been destroyed. Leaving
 * saves first, and an event filter on the top-level window asks before a close drops unsaved
 * edits.
 */
#include "widgets/excel/desktop_excel_viewer.h"

#include "controller/drive_provider.h"
#include "controller/sheet_document.h"
#include "controller/sheet_picture_uploads.h"
#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/route.h"
#include "model/sheet/sheet_model.h"
#include "platform/file_dialogs.h"
#include "utils/failure_text.h"
#include "widgets/catalogue/catalogue_failure_view.h"
#include "widgets/confirm_dialog.h"
#include "widgets/excel/column_dialog.h"
#include "widgets/excel/excel_hint_strip.h"
#include "widgets/excel/excel_style.h"
#include "widgets/excel/excel_top_bar.h"
#include "widgets/excel/image_options_dialog.h"
#include "widgets/excel/image_preview_dialog.h"
#include "widgets/excel/image_url_dialog.h"
#include "widgets/excel/sheet_grid.h"
#include "widgets/excel/sheet_menus.h"
#include "widgets/excel/sheet_picture_loader.h"
#include "widgets/excel/spreadsheet_duplication.h"
#include "widgets/excel/top_bar_button.h"
#include "widgets/loading_widget.h"
#include "widgets/scoped_service.h"
#include "widgets/show_msg.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QDebug>
#include <QIcon>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int snackBarMs = 2000;

} // namespace

// Extensions offered by the image file picker under "Images".
const QStringList DesktopExcelViewer::pictureExtensions = {
    QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpeg"),
    QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("webp"),
};

const QString DesktopExcelViewer::unsavedTitle = QStringLiteral("Unsaved changes");
const QString DesktopExcelViewer::leaveFailedTitle = QStringLiteral("The spreadsheet was not saved");

DesktopExcelViewer::DesktopExcelViewer(QString title, QString folderId, nlohmann::ordered_json columns, QWidget *parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_folderId(std::move(folderId))
    , m_document(new SheetDocument(scopedService<DriveProvider>(), m_folderId, std::move(columns), this))
{
    // An auto-filled background with a white Window colour makes the page opaque white.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topBar = new ExcelTopBar(m_title, this);
    column->addWidget(m_topBar);
    column->addWidget(new ExcelHintStrip(this));

    auto *area = new QWidget(this);
    m_area = new QStackedLayout(area);
    m_progress = new LoadingWidget(area);
    m_grid = new SheetGrid(model(), area);
    m_failure = new CatalogueFailureView(SheetDocument::unreadableMessage, area);
    m_area->addWidget(m_progress);
    m_area->addWidget(m_grid);
    m_area->addWidget(m_failure);
    column->addWidget(area, 1);

    m_duplication = new SpreadsheetDuplication(this);
    connect(m_topBar->duplicateButton(), &QAbstractButton::clicked, this,
            [this] { (void)m_duplication->_duplicateSpreadsheet(); });
    connect(m_duplication, &SpreadsheetDuplication::runningChanged, this, &DesktopExcelViewer::refresh);

    connect(m_topBar->backButton(), &QAbstractButton::clicked, this, [this] { (void)_onBackPressed(); });
    // Add Row and Add Column insert at the current count, which appends at the end.
    connect(m_topBar->addRowButton(), &QAbstractButton::clicked, this, [this] { _insertRowAt(model().rowCount()); });
    connect(m_topBar->addColumnButton(), &QAbstractButton::clicked, this,
            [this] { (void)_insertColumnAt(model().columnCount()); });
    connect(m_topBar->saveButton(), &QAbstractButton::clicked, this, [this] { (void)_saveData(); });
    connect(m_failure, &CatalogueFailureView::retryRequested, this, [this] { (void)m_document->_loadExistingData(); });

    connect(m_grid, &SheetGrid::columnClicked, this, [this](int column) { (void)_renameColumn(column); });
    connect(m_grid, &SheetGrid::columnMenuRequested, this, &DesktopExcelViewer::_showColumnContextMenu);
    connect(m_grid, &SheetGrid::rowMenuRequested, this, &DesktopExcelViewer::_showRowContextMenu);
    connect(m_grid, &SheetGrid::deleteRowClicked, this, &DesktopExcelViewer::_removeRow);

    // The storage is looked up when an upload starts.
    auto store = [](QString storagePath, QString localFile) -> QCoro::Task<std::optional<QString>> {
        co_return co_await scopedService<DriveProvider>().uploadImageToStorage(storagePath, localFile);
    };
    m_uploads = new SheetPictureUploads(model(), m_folderId, store, this);
    // The grid draws pictures from the upload statuses and the shared picture loader.
    m_grid->setPictures(m_uploads, &SheetPictureLoader::shared());
    connect(m_uploads, &SheetPictureUploads::notice, this, &DesktopExcelViewer::_showSnackBar);
    connect(m_grid, &SheetGrid::pictureClicked, this, &DesktopExcelViewer::onPictureClicked);
    connect(m_grid, &SheetGrid::pictureMenuRequested, this, &DesktopExcelViewer::_showImageOptionsDialog);

    connect(m_document, &SheetDocument::loadStateChanged, this, &DesktopExcelViewer::refresh);
    connect(m_document, &SheetDocument::savingChanged, this, &DesktopExcelViewer::refresh);
    SheetModel *sheet = &model();
    // Every structural change or reset of the model updates the column and row counts shown in the
    // top bar.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                        &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(sheet, signal, this, &DesktopExcelViewer::updateSize);
    connect(sheet, &QAbstractItemModel::modelReset, this, &DesktopExcelViewer::updateSize);

    // Sizes and views are set before loading starts. refresh runs again afterwards because the
    // load coroutine may change the load state before its first suspension.
    updateSize();
    refresh();
    (void)m_document->_loadExistingData();
    refresh();
}

DesktopExcelViewer::~DesktopExcelViewer()
{
    // The filter sits on the window, which can outlive this widget, so it is removed here.
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
}

SheetModel &DesktopExcelViewer::model() const
{
    return m_document->model();
}

bool DesktopExcelViewer::isLoading() const
{
    // Busy means loading, saving or duplicating; any of these shows the progress view.
    return m_document->loadState() == SheetDocument::LoadState::Loading || m_document->isSaving() ||
           m_duplication->isRunning();
}

bool DesktopExcelViewer::hasUploadsRunning() const
{
    return m_uploads->hasUploadsRunning();
}

QWidget *DesktopExcelViewer::shownArea() const
{
    return m_area->currentWidget();
}

void DesktopExcelViewer::refresh()
{
    const bool failed = m_document->loadState() == SheetDocument::LoadState::Failed;
    m_failure->setReason(m_document->failureReason());
    // Loading takes precedence over failure, so a retry from the failure view shows progress until
    // it ends.
    m_area->setCurrentWidget(isLoading() ? static_cast<QWidget *>(m_progress)
                                         : failed ? static_cast<QWidget *>(m_failure) : m_grid);
    // Save needs a sheet the document can save and no running work. Duplicate only waits for a
    // running duplication to end.
    const bool readable = m_document->canSave();
    m_topBar->saveButton()->setEnabled(readable && !isLoading());
    m_topBar->duplicateButton()->setEnabled(readable && !m_duplication->isRunning());
    // Rows and columns added to a sheet not read yet would vanish when the
    // read ends.
    m_topBar->addRowButton()->setEnabled(readable);
    m_topBar->addColumnButton()->setEnabled(readable);
}

void DesktopExcelViewer::updateSize()
{
    m_topBar->setSize(model().columnCount(), model().rowCount());
}

void DesktopExcelViewer::_insertRowAt(int row)
{
    model().insertRowAt(row);
}

void DesktopExcelViewer::_removeRow(int row)
{
    // When the model refuses the removal, its row-required message is shown in the snack bar.
    if (!model().removeRowAt(row))
        _showSnackBar(SheetModel::rowRequiredMessage);
}

QCoro::Task<> DesktopExcelViewer::_insertColumnAt(int column)
{
    // The viewer may be destroyed while the dialog is open; the QPointer is checked before
    // touching the model.
    const QPointer<DesktopExcelViewer> self(this);
    const std::optional<ColumnConfig> added = co_await ColumnDialog::askNew(this);
    if (!self || !added)
        co_return;
    // Columns may have been removed meanwhile, so the position is clamped. Asked at 5 with 3
    // columns left, the new column goes at 3, the end.
    model().insertColumnAt(std::min(column, model().columnCount()), *added);
}

void DesktopExcelViewer::_removeColumn(int column)
{
    if (!model().removeColumnAt(column))
        _showSnackBar(SheetModel::columnRequiredMessage);
}

QCoro::Task<> DesktopExcelViewer::_renameColumn(int column)
{
    if (column < 0 || column >= model().columnCount())
        co_return;
    const QPointer<DesktopExcelViewer> self(this);
    // The column is found again by its id: the sheet may change while the
    // dialog is open.
    const quint64 columnId = model().columnId(column);
    const std::optional<ColumnConfig> edited = co_await ColumnDialog::askEdit(this, model().column(column));
    if (!self || !edited)
        co_return;
    // columnOf gives -1 if the column was deleted while editing; the edit is then dropped.
    const int now = model().columnOf(columnId);
    if (now >= 0)
        model().replaceColumn(now, *edited);
}

void DesktopExcelViewer::_showRowContextMenu(int row, QPoint globalPos)
{
    if (row < 0 || row >= model().rowCount())
        return;
    const QPointer<DesktopExcelViewer> self(this);
    const quint64 rowId = model().rowId(row);
    // Each item finds its row again when it runs.
    const auto at = [self, rowId](int offset, void (DesktopExcelViewer::*operation)(int)) {
        return [self, rowId, offset, operation] {
            if (!self)
                return;
            const int now = self->model().rowOf(rowId);
            if (now >= 0)
                (self->*operation)(now + offset);
        };
    };
    // Items in order: insert above (offset 0), insert below (offset 1), delete this row.
    SheetMenus::showRowMenu(this, globalPos,
                            {at(0, &DesktopExcelViewer::_insertRowAt), at(1, &DesktopExcelViewer::_insertRowAt),
                             at(0, &DesktopExcelViewer::_removeRow)});
}

void DesktopExcelViewer::_showColumnContextMenu(int column, QPoint globalPos)
{
    if (column < 0 || column >= model().columnCount())
        return;
    const QPointer<DesktopExcelViewer> self(this);
    const quint64 columnId = model().columnId(column);
    // now gives -1 once the viewer is gone, so the self-> calls below only run while self is alive
    // and the column still exists.
    const auto now = [self, columnId] { return self ? self->model().columnOf(columnId) : -1; };
    SheetMenus::ColumnActions actions;
    actions.edit = [self, now] {
        if (now() >= 0)
            (void)self->_renameColumn(now());
    };
    actions.insertLeft = [self, now] {
        if (now() >= 0)
            (void)self->_insertColumnAt(now());
    };
    actions.insertRight = [self, now] {
        if (now() >= 0)
            (void)self->_insertColumnAt(now() + 1);
    };
    actions.remove = [self, now] {
        if (now() >= 0)
            self->_removeColumn(now());
    };
    SheetMenus::showColumnMenu(this, globalPos, actions);
}

QCoro::Task<> DesktopExcelViewer::_saveData()
{
    // Nothing happens for a sheet the document cannot save, or while a save is already running.
    if (!m_document->canSave() || m_document->isSaving())
        co_return;
    const QPointer<DesktopExcelViewer> self(this);
    const SheetDocument::SaveResult result = co_await m_document->save();
    // Messages are only shown while the viewer is still visible after the save.
    if (!self || !self->isVisible())
        co_return;
    if (result.saved)
        showMsg(result.message, self);
    else
        showErrorMsg(result.message, self);
}

QCoro::Task<> DesktopExcelViewer::_onBackPressed()
{
    // m_leaving makes a second back press a no-op while the leaving save loop runs.
    if (m_leaving)
        co_return;
    // While uploads run, the user is asked first. m_leaving is checked again after the await,
    // since another press may have started leaving meanwhile.
    if (hasUploadsRunning()) {
        const QPointer<DesktopExcelViewer> guard(this);
        const bool leave = co_await askToLeaveWhileUploading();
        if (!guard || !leave || m_leaving)
            co_return;
    }
    // Nothing read, nothing to store: the file stays as it is.
    if (!m_document->canSave()) {
        leavePage();
        co_return;
    }
    m_leaving = true;
    const QPointer<DesktopExcelViewer> self(this);
    // Saves until it succeeds, or until the user picks Leave without saving after a failure; Retry
    // repeats the save. If the viewer is destroyed during an await, the coroutine ends without
    // touching members.
    while (true) {
        const SheetDocument::SaveResult result = co_await m_document->save();
        if (!self)
            co_return;
        if (result.saved) {
            showMsg(result.message, self);
            break;
        }
        showErrorMsg(result.message, self);
        const bool retry = co_await askToLeaveAfterFailure(result.message);
        if (!self)
            co_return;
        if (!retry)
            break;
    }
    // Reached after a successful save and after a declined retry alike.
    leavePage();
}

QCoro::Task<bool> DesktopExcelViewer::askToLeaveAfterFailure(QString message)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return false;
    ConfirmDialog::Content content;
    content.icon = QIcon(ExcelStyle::icon("error"));
    content.title = leaveFailedTitle;
    content.message = QStringLiteral("Your changes are only on this screen. Try saving again, or leave and lose them.");
    content.detail = message;
    content.confirmText = QStringLiteral("Retry");
    content.cancelText = QStringLiteral("Leave without saving");
    // Only a button answers: a stray click must not throw the edits away.
    auto *route = new DialogRoute(new ConfirmDialog(content), DialogRoute::ScrimTap::Ignored);
    const QVariant answer = co_await navigator->push(route);
    // Only a true answer, from Retry, means retry. No value or any other answer leaves.
    co_return answer.toBool();
}

void DesktopExcelViewer::leavePage()
{
    // Resetting m_leaving lets a page that does not actually leave, having no route, try again
    // later.
    m_leaving = false;
    if (Route *route = Route::of(this))
        route->leave();
}

void DesktopExcelViewer::_showSnackBar(const QString &message)
{
    // Every notice of the editor tells of a refusal or a failure.
    if (isVisible())
        SnackBar::show(this, message, SnackBar::Kind::failure, snackBarMs);
}

void DesktopExcelViewer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QWidget *top = window();
    // Does nothing when the same window is already watched, or when the viewer is itself
    // top-level. When the viewer moves to another window, the filter moves with it.
    if (top == m_watchedWindow || top == this)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = top;
    top->installEventFilter(this);
}

bool DesktopExcelViewer::eventFilter(QObject *watched, QEvent *event)
{
    // A close of the watched window is stopped only while the sheet is dirty, the viewer is
    // visible, and no close has been allowed yet. The confirmation then runs without blocking the
    // event.
    if (watched == m_watchedWindow && event->type() == QEvent::Close && !m_windowCloseAllowed && isVisible() &&
        model().isDirty()) {
        event->ignore();
        (void)askBeforeWindowCloses();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> DesktopExcelViewer::askBeforeWindowCloses()
{
    // Only one confirmation at a time; further close attempts while it is open are still ignored
    // by the filter.
    if (m_askingToClose)
        co_return;
    m_askingToClose = true;
    const QPointer<DesktopExcelViewer> self(this);
    ConfirmDialog::Content content;
    content.icon = QIcon(ExcelStyle::icon("error"));
    content.title = unsavedTitle;
    content.message = QStringLiteral("This spreadsheet has changes that are not saved. Close without saving them?");
    content.confirmText = QStringLiteral("Close without saving");
    content.destructive = true;
    const bool closeAnyway = co_await ConfirmDialog::ask(this, content);
    if (!self)
        co_return;
    m_askingToClose = false;
    if (!closeAnyway || !m_watchedWindow)
        co_return;
    // m_windowCloseAllowed lets the repeated close pass through the filter.
    m_windowCloseAllowed = true;
    m_watchedWindow->close();
}

QCoro::Task<bool> DesktopExcelViewer::askToLeaveWhileUploading()
{
    ConfirmDialog::Content content;
    content.icon = QIcon(ExcelStyle::icon("image"));
    content.title = QStringLiteral("Upload in Progress");
    content.message = QStringLiteral("Some images are still uploading. Do you want to save and exit anyway?");
    content.confirmText = QStringLiteral("Save & Exit");
    co_return co_await ConfirmDialog::ask(this, content);
}

void DesktopExcelViewer::onPictureClicked(int row, int column, bool onRetry)
{
    if (row < 0 || row >= model().rowCount() || column < 0 || column >= model().columnCount())
        return;
    // Clicks on a cell that is still uploading are ignored.
    const SheetPictureUploads::Status status = m_uploads->status(model().rowId(row), model().columnId(column)).status;
    if (status == SheetPictureUploads::Status::uploading)
        return;
    const QString text = model().text(row, column);
    // A click on a failed upload's retry control, or on an empty cell, opens the options;
    // otherwise the cell's text is previewed as an image address.
    if ((status == SheetPictureUploads::Status::failed && onRetry) || text.isEmpty())
        _showImageOptionsDialog(row, column);
    else
        _showImagePreview(text, row, column);
}

void DesktopExcelViewer::_showImageOptionsDialog(int row, int column)
{
    if (row < 0 || row >= model().rowCount() || column < 0 || column >= model().columnCount())
        return;
    const quint64 rowId = model().rowId(row);
    const quint64 columnId = model().columnId(column);
    // The options are refused while the cell is uploading.
    if (m_uploads->status(rowId, columnId).status == SheetPictureUploads::Status::uploading)
        return;
    (void)runImageOptions(rowId, columnId);
}

// The dialogs find their cell again by its ids when they close: rows and
// columns may have come and gone meanwhile.
QCoro::Task<> DesktopExcelViewer::runImageOptions(quint64 rowId, quint64 columnId)
{
    const QPointer<DesktopExcelViewer> self(this);
    const QModelIndex cell = model().cellIndex(rowId, columnId);
    // The text is read before the dialog opens. Whether it is empty goes to the options dialog,
    // and View previews this captured text.
    const QString text = cell.data().toString();
    const std::optional<ImageOptionsDialog::Choice> choice = co_await ImageOptionsDialog::ask(this, !text.isEmpty());
    if (!self || !choice)
        co_return;
    const QModelIndex now = model().cellIndex(rowId, columnId);
    // If the cell's row or column was removed while the dialog was open, the choice is dropped.
    if (!now.isValid())
        co_return;
    switch (*choice) {
    case ImageOptionsDialog::Choice::view:
        (void)runImagePreview(text, rowId, columnId);
        break;
    // _pickImage takes positions, so the cell's current row and column are passed.
    case ImageOptionsDialog::Choice::chooseFile:
        (void)_pickImage(now.row(), now.column());
        break;
    case ImageOptionsDialog::Choice::enterUrl:
        (void)runImageUrl(rowId, columnId);
        break;
    case ImageOptionsDialog::Choice::remove:
        model().setCellText(rowId, columnId, QString());
        break;
    }
}

void DesktopExcelViewer::_showImageUrlDialog(int row, int column)
{
    if (row >= 0 && row < model().rowCount() && column >= 0 && column < model().columnCount())
        (void)runImageUrl(model().rowId(row), model().columnId(column));
}

QCoro::Task<> DesktopExcelViewer::runImageUrl(quint64 rowId, quint64 columnId)
{
    const QPointer<DesktopExcelViewer> self(this);
    const QString current = model().cellIndex(rowId, columnId).data().toString();
    const std::optional<QString> typed = co_await ImageUrlDialog::ask(this, current);
    if (self && typed)
        model().setCellText(rowId, columnId, *typed);
}

void DesktopExcelViewer::_showImagePreview(const QString &address, int row, int column)
{
    if (row >= 0 && row < model().rowCount() && column >= 0 && column < model().columnCount())
        (void)runImagePreview(address, model().rowId(row), model().columnId(column));
}

QCoro::Task<> DesktopExcelViewer::runImagePreview(QString address, quint64 rowId, quint64 columnId)
{
    const QPointer<DesktopExcelViewer> self(this);
    const QModelIndex cell = model().cellIndex(rowId, columnId);
    if (!cell.isValid())
        co_return;
    const QString caption = ImagePreviewDialog::captionFor(model().column(cell.column()).name, cell.row());
    const std::optional<ImagePreviewDialog::Action> action = co_await ImagePreviewDialog::ask(this, address, caption);
    if (!self || !action)
        co_return;
    if (*action == ImagePreviewDialog::Action::remove)
        model().setCellText(rowId, columnId, QString());
    else
        _showImageOptionsDialog(model().rowOf(rowId), model().columnOf(columnId));
}

QCoro::Task<> DesktopExcelViewer::_pickImage(int row, int column)
{
    if (row < 0 || row >= model().rowCount() || column < 0 || column >= model().columnCount())
        co_return;
    const QPointer<DesktopExcelViewer> self(this);
    const quint64 rowId = model().rowId(row);
    const quint64 columnId = model().columnId(column);
    std::optional<QString> chosen;
    QList<FileTypeGroup> types;
    types.append(FileTypeGroup{QStringLiteral("Images"), pictureExtensions});
    // Failures of the file dialog are logged and reported in a snack bar rather than propagated;
    // the snack bar is shown only if the viewer still exists.
    try {
        chosen = co_await scopedService<FileDialogs>().openFile(types);
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Error picking image: %1").arg(failureText(std::current_exception()));
        if (self)
            _showSnackBar(QStringLiteral("Error selecting image"));
        co_return;
    }
    if (!self || !chosen)
        co_return;
    // The cell is found again by its ids, since the sheet may have changed while the file dialog
    // was open.
    const int rowNow = model().rowOf(rowId);
    const int columnNow = model().columnOf(columnId);
    if (rowNow >= 0 && columnNow >= 0)
        (void)_uploadImageInBackground(rowNow, columnNow, *chosen);
}

QCoro::Task<> DesktopExcelViewer::_uploadImageInBackground(int row, int column, QString localFile)
{
    if (row < 0 || row >= model().rowCount() || column < 0 || column >= model().columnCount())
        co_return;
    // The upload is keyed by the cell's row and column ids at the time it starts.
    co_await m_uploads->upload(model().rowId(row), model().columnId(column), localFile);
}
