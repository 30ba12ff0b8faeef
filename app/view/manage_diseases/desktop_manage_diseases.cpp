/*
 * Disease library page. The constructor lays out the hero, a toolbar with the search bar and the
 * Add button, and a rounded card holding the table header and the base page's list body, then
 * starts a load. listDiseases fetches the doctor's diseases, keeps them in m_diseases and hands
 * the base page catalogue entries in that same order. editEntry and deleteEntry index m_diseases
 * with the base page's entry number, so that order must match. refreshed copies the base list's
 * counts and search state into the hero, the header and the empty state.
 */
#include "view/manage_diseases/desktop_manage_diseases.h"

#include "platform/preferences.h"
#include "services/api/network_repository.h"
#include "view/manage_diseases/delete_diseases.h"
#include "view/manage_diseases/disease_empty_state.h"
#include "view/manage_diseases/disease_hero.h"
#include "view/manage_diseases/disease_row_delegate.h"
#include "view/manage_diseases/disease_table_header.h"
#include "widgets/action_button.h"
#include "widgets/catalogue/catalogue_logging.h"
#include "widgets/catalogue/catalogue_search_bar.h"
#include "widgets/catalogue/catalogue_style.h"
#include "widgets/catalogue/desktop_add_diseases.h"
#include "widgets/scoped_service.h"
#include "widgets/table_margins.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int bodyMargin = 12;
constexpr int rowSpacing = 4;

// The white card that holds the list's head and body.
class ListCard : public QWidget {
public:
    explicit ListCard(QWidget *parent)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(CatalogueStyle::line, 1));
        p.setBrush(Qt::white);
        // Pulling the rect in by half a pixel centres the 1-pixel pen on whole pixels, so the
        // border is sharp and not cut at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    }
};

} // namespace

DesktopManageDiseases::DesktopManageDiseases(QWidget *parent)
    : CatalogueListPage(CatalogueList::Search::trimmedNewestFirst, CatalogueListModel::RowKind::disease,
                        new DiseaseRowDelegate, QStringLiteral("The disease library could not be loaded"), parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(20);
    m_hero = new DiseaseHero(this);
    column->addWidget(m_hero);

    auto *toolbar = new QHBoxLayout;
    toolbar->setSpacing(14);
    searchField()->setClearButtonEnabled(true);
    toolbar->addWidget(new CatalogueSearchBar(searchField(), QStringLiteral("Search diseases by name"), 48, this), 1);
    const ActionButton::Look filled{.fill = CatalogueStyle::navy, .text = Qt::white};
    m_add = new ActionButton(QStringLiteral("Add Disease"), CatalogueStyle::icon(QStringLiteral("add")), filled,
                             [this] { desktopAddDiseasesDialog(std::nullopt); }, this);
    toolbar->addWidget(m_add);
    column->addLayout(toolbar);

    auto *card = new ListCard(this);
    auto *cardColumn = new QVBoxLayout(card);
    // One pixel on three sides keeps the header inside the card's border line, with 12 below the
    // rows.
    cardColumn->setContentsMargins(1, 1, 1, 12);
    cardColumn->setSpacing(12);
    m_header = new DiseaseTableHeader(card);
    cardColumn->addWidget(m_header);
    auto *bodyRow = new QHBoxLayout;
    bodyRow->setContentsMargins(bodyMargin, 0, bodyMargin, 0);
    bodyRow->addWidget(body());
    cardColumn->addLayout(bodyRow, 1);
    column->addWidget(card, 1);
    listView()->setSpacing(rowSpacing);
    // The rows stand in from the card's sides by the body's margin and the
    // list's spacing, and at the right also by their scroll bar.
    constexpr int rowsInset = bodyMargin + rowSpacing;
    // rowsInset is 12 + 4 = 16. With a reported room of 10, for example, the header's insets
    // become 16 on the left and 26 on the right, lining its columns up with the rows.
    followScrollBarRoom(listView(), m_header,
                        [header = m_header](int room) { header->setRowInsets(rowsInset, rowsInset + room); });
    // The cast relies on the base having been given a DiseaseRowDelegate in the initializer list.
    static_cast<DiseaseRowDelegate *>(rowDelegate())->followHover(listView());

    m_empty = new DiseaseEmptyState;
    connect(m_empty, &DiseaseEmptyState::clearSearchRequested, searchField(), &QLineEdit::clear);
    connect(m_empty, &DiseaseEmptyState::addRequested, this, [this] { desktopAddDiseasesDialog(std::nullopt); });
    setEmptyState(m_empty);
    reload();
}

void DesktopManageDiseases::reload()
{
    (void)listDiseases();
}

QCoro::Task<> DesktopManageDiseases::listDiseases()
{
    const QPointer<DesktopManageDiseases> self(this);
    // Each load takes a ticket. An answer or failure is applied only while no newer load has
    // begun, so a slow earlier answer cannot overwrite a later one.
    const LoadGuard::Ticket ticket = beginLoad();
    try {
        ListDiseasesRequest request;
        request.doctor_id = readDoctorId();
        ListDiseasesResponse response = co_await scopedService<NetworkRepository>().listDiseasesAPI(request);
        // self also covers the page being destroyed during the await.
        if (!self || !isNewestLoad(ticket))
            co_return;
        qCDebug(lcCatalogue).noquote() << "Response: " << QString::fromStdString(response.toJson().dump());
        m_diseases = std::move(response.data);
        QList<CatalogueEntry> entries;
        // Entries are built in m_diseases order, which editEntry and deleteEntry rely on.
        for (const Disease &disease : std::as_const(m_diseases))
            entries.append(CatalogueEntry::of(disease));
        showAnswer(std::move(entries));
    } catch (...) {
        if (self && isNewestLoad(ticket))
            showFailure(std::current_exception());
    }
}

void DesktopManageDiseases::refreshed()
{
    // With no answer yet, or after a failure, the counter shows 0. Otherwise it counts every entry
    // of the answer, not only those the search leaves.
    m_hero->setTotal(list().hasAnswer() ? int(list().entries().size()) : 0);
    // The header counts only the rows the current search shows.
    m_header->setCount(int(list().shown().size()));
    // Any text counts as searching, including blanks only.
    m_empty->setSearching(!searchField()->text().isEmpty());
}

void DesktopManageDiseases::editEntry(int entry)
{
    // The entry number indexes m_diseases directly.
    desktopAddDiseasesDialog(m_diseases.at(entry));
}

void DesktopManageDiseases::deleteEntry(int entry)
{
    deleteDiseaseDialog(m_diseases.at(entry));
}

void DesktopManageDiseases::desktopAddDiseasesDialog(const std::optional<Disease> &disease)
{
    (void)openDialog(new DesktopAddDiseases(disease));
}

void DesktopManageDiseases::deleteDiseaseDialog(const Disease &disease)
{
    // Rows of diseases without an id offer no delete.
    if (!disease.id)
        return;
    (void)openDialog(new DeleteDiseases(*disease.id, disease.title.value_or(QString())));
}
