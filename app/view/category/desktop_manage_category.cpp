/*
 * The categories page: a search bar, an Add button, the column titles and a list of the categories
 * loaded from the server. It is built on CatalogueListPage, which holds the list, the search field
 * and the empty and failure states. listCategory fetches the doctor's categories, keeps them in
 * m_categories and builds the shown entries in that same order, so an entry number indexes
 * m_categories for edit, delete and tap. Each load takes a ticket, and an answer that comes after
 * a newer load began, or after the page is gone, is dropped.
 */
#include "view/category/desktop_manage_category.h"

#include "controller/drive_provider.h"
#include "platform/preferences.h"
#include "services/api/network_repository.h"
#include "view/category/category_column_titles.h"
#include "view/category/category_row_delegate.h"
#include "view/category/delete_category_pop_up.h"
#include "view/category/desktop_add_category.h"
#include "view/category/unreadable_notice.h"
#include "widgets/catalogue/catalogue_logging.h"
#include "widgets/catalogue/catalogue_search_bar.h"
#include "widgets/catalogue/catalogue_style.h"
#include "widgets/no_page_found.h"
#include "widgets/scoped_service.h"
#include "widgets/table_margins.h"
#include "widgets/upload_button.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QVBoxLayout>

DesktopManageCategory::DesktopManageCategory(QWidget *parent)
    : CatalogueListPage(CatalogueList::Search::asTypedServerOrder, CatalogueListModel::RowKind::category,
                        new CategoryRowDelegate(QStringLiteral("Edit category"), QStringLiteral("Delete category")),
                        QStringLiteral("The categories could not be loaded"), parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(30, 30, 30, 10);
    column->setSpacing(0);
    auto *toolbar = new QHBoxLayout;
    toolbar->setSpacing(20);
    toolbar->addWidget(new CatalogueSearchBar(searchField(), QStringLiteral("Search Category"), 60, this), 1);
    m_add = new UploadButton(QStringLiteral("Add Category"), CatalogueStyle::icon(QStringLiteral("add")),
                             [this] { desktopAddCategoryDialog(std::nullopt); }, this);
    toolbar->addWidget(m_add, 0, Qt::AlignVCenter);
    column->addLayout(toolbar);
    column->addSpacing(30);
    auto *titles = new CategoryColumnTitles(
        {QStringLiteral("Name"), QStringLiteral("Date Created"), QStringLiteral("Last Modified"), QStringLiteral("Action")},
        this);
    column->addWidget(titles);
    // The titles take the room of the list's scroll bar as their right inset, so they stay over
    // the cells while the bar is shown.
    followScrollBarRoom(listView(), titles, [titles](int room) { titles->setRightInset(room); });
    column->addSpacing(12);
    column->addWidget(body(), 1);

    m_empty = new NoPageFound(QStringLiteral("Opps, No Category Found"),
                              QStringLiteral("Please click on add button to add new Category"),
                              QStringLiteral("asstes/images/category.jpg"));
    setEmptyState(m_empty);
    // The first load starts as soon as the page is built.
    reload();
}

void DesktopManageCategory::reload()
{
    (void)listCategory();
}

QCoro::Task<> DesktopManageCategory::listCategory()
{
    // The page may be destroyed while the request is awaited. self then becomes null, and each
    // step after the await checks it before touching members.
    const QPointer<DesktopManageCategory> self(this);
    // A reload started in the meantime makes this ticket stale, so a slow earlier answer cannot
    // replace a newer list.
    const LoadGuard::Ticket ticket = beginLoad();
    try {
        ListCategoryRequestBody request;
        request.doctor_id = readDoctorId();
        ListCategoryResponseBody response = co_await scopedService<NetworkRepository>().listCategoryAPI(request);
        if (!self || !isNewestLoad(ticket))
            co_return;
        qCDebug(lcCatalogue).noquote() << "Response: " << QString::fromStdString(response.toJson().dump());
        // m_categories is replaced only after both checks, so it stays in step with the entries
        // that showAnswer displays.
        m_categories = std::move(response.data);
        QList<CatalogueEntry> entries;
        for (const CategoryData &category : std::as_const(m_categories))
            entries.append(CatalogueEntry::of(category));
        // The count of unreadable items goes to the notice together with the singular and plural
        // nouns it uses.
        showAnswer(std::move(entries), unreadableNotice(response.unreadable, QStringLiteral("category"),
                                                        QStringLiteral("categories")));
    } catch (...) {
        if (self && isNewestLoad(ticket))
            showFailure(std::current_exception());
    }
}

void DesktopManageCategory::editEntry(int entry)
{
    // at() requires entry to be within m_categories, which holds because entries mirror that list.
    desktopAddCategoryDialog(m_categories.at(entry));
}

void DesktopManageCategory::deleteEntry(int entry)
{
    deleteCategoryDialog(m_categories.at(entry));
}

void DesktopManageCategory::tapEntry(int entry)
{
    try {
        DriveProvider &drive = scopedService<DriveProvider>();
        // The category is handed to the drive provider before the page switch, so the next page
        // can find it.
        drive.updateCategoryData(m_categories.at(entry));
        drive.updatePage(51);
    } catch (...) {
        // A failure is only logged, and the page stays as it is.
        qCDebug(lcCatalogue).noquote() << "Opening the category failed";
    }
}

void DesktopManageCategory::desktopAddCategoryDialog(const std::optional<CategoryData> &category)
{
    (void)openDialog(new DesktopAddCategory(category));
}

void DesktopManageCategory::deleteCategoryDialog(const CategoryData &category)
{
    // A category without an id cannot be deleted, so no dialog opens; a missing title shows as
    // empty.
    if (!category.id)
        return;
    (void)openDialog(new DeleteCategoryPopUp(*category.id, category.title.value_or(QString())));
}
