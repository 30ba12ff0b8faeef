/*
 * Builds the home page's screenshot entries. Card shots place six made-up records in a
 * three-column grid of fixed-size cards, with no services behind them. Page shots push a
 * DesktopHome onto a Navigator over seeded fake services. Each page shot's second callback first
 * waits until the home stops reloading, then types, filters or clicks. seededHomeServices fills
 * the fake REST server with eight records.
 */
#include "support/home_screen_catalog.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/page_route.h"
#include "model/response/list_patients_response_datum.h"
#include "support/home_services.h"
#include "view/home/add_new_button.h"
#include "view/home/desktop_home.h"
#include "view/home/home_filter_button.h"
#include "widgets/records/card_menu.h"
#include "widgets/records/desktop_patients_list_card.h"
#include "widgets/records/record_grid_view.h"
#include "widgets/search_bar.h"

#include <QEnterEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QTest>

namespace {

// A null phone or date leaves that field unset, but an empty string still sets it to empty, so the
// two cases can look different on a card.
ListPatientsResponseDatum sample(const char *name, const char *useCase, const char *phone, const char *date)
{
    ListPatientsResponseDatum record;
    record.name_of_patient = QString::fromUtf8(name);
    record.useCase = QString::fromUtf8(useCase);
    if (phone)
        record.phone_of_patient = QString::fromUtf8(phone);
    if (date)
        record.date_of_registration = QString::fromUtf8(date);
    return record;
}

QWidget *cards(QWidget *window)
{
    auto *page = new QWidget(window);
    page->setStyleSheet(QStringLiteral("background: #F6F8FB;"));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(0);
    // The records vary the use case and include a long title, missing and blank fields, and markup
    // in a name, which shows how cards render awkward input.
    const QList<ListPatientsResponseDatum> records{
        sample("Anna Maria Lopez", "doctor", "+49 30 1234567", "2024-03-01"),
        sample("Summer camp 2024", "personal_photos", "Day 12 at the lake", "2024-07-12"),
        sample("Beta blockers and sleep quality in older adults", "research", nullptr, "2023-11-20"),
        sample("Blood pressure log", "excel", nullptr, nullptr),
        sample("  ", "personalPhotos", nullptr, ""),
        sample("<b>not bold</b> \xF0\x9F\x98\x80 Zoe", "doctor", "0151 000", "1 Jan"),
    };
    // The shadow lies outside the card body on both sides, so each fixed size adds twice the
    // margin: a 380-wide body becomes 380 plus that amount.
    const int margins = 2 * DesktopPatientsListCard::shadowMargin;
    for (int i = 0; i < records.size(); ++i) {
        // The boolean argument is false only for index 4, the record with the blank name.
        auto *card = new DesktopPatientsListCard(records.at(i), [] {}, [] {}, [] {}, i != 4, page);
        // Index 5 gets a 279-wide body, the narrow card, and the rest get 380.
        card->setFixedSize((i == 5 ? 279 : 380) + margins, 232 + margins);
        // Cards fill the grid row by row in three columns, so index 4 lands at row 1, column 1.
        grid->addWidget(card, i / 3, i % 3, Qt::AlignTop | Qt::AlignLeft);
    }
    return page;
}

void hoverFirstCard(QWidget *screen)
{
    auto *card = screen->findChild<DesktopPatientsListCard *>();
    // An enter event at (40, 40) is sent straight to the first card, which puts it in its hovered
    // look without any real mouse movement.
    QEnterEvent enter(QPointF(40, 40), QPointF(40, 40), QPointF(40, 40));
    QCoreApplication::sendEvent(card, &enter);
}

// A navigator holding a home page over seeded fakes; the fakes live as long
// as the navigator.
QWidget *homeOver(QWidget *window, bool failing)
{
    // The caller owns these services, and the navigator's destroyed signal below deletes them.
    HomeServices *services = seededHomeServices();
    if (failing) {
        FakeFault fault;
        // Every list-patient request then answers 500, so the page's first load fails.
        fault.pathPattern = ".*/list-patient/";
        fault.status = 500;
        services->rest.addFault(fault);
    }
    auto *navigator = new Navigator(window);
    QObject::connect(navigator, &QObject::destroyed, [services] { delete services; });
    auto *home = new DesktopHome;
    (void)navigator->push(new PageRoute(home));
    return navigator;
}

DesktopHome *homeIn(QWidget *screen)
{
    auto *home = screen->findChild<DesktopHome *>();
    (void)QTest::qWaitFor([home] { return !home->isReloading(); }, 5000);
    return home;
}

} // namespace

void addHomeScreens(QList<ScreenShot> &shots)
{
    // Card shots have no settle callback because nothing on those pages loads.
    shots.append({QStringLiteral("home-cards"), QSize(1320, 640), cards});
    shots.append({QStringLiteral("home-cards-hovered"), QSize(1320, 640), cards, hoverFirstCard});
    const auto seeded = [](QWidget *window) { return homeOver(window, false); };
    const auto settled = [](QWidget *screen) { homeIn(screen); };
    shots.append({QStringLiteral("home-wide"), QSize(1600, 900), seeded, settled});
    shots.append({QStringLiteral("home-narrow"), QSize(960, 900), seeded, settled});
    shots.append({QStringLiteral("home-search"), QSize(1280, 820), seeded, [](QWidget *screen) {
                      QTest::keyClicks(homeIn(screen)->searchBar()->editor(), QStringLiteral("an"));
                  }});
    shots.append({QStringLiteral("home-filter-empty"), QSize(1280, 820), seeded, [](QWidget *screen) {
                      DesktopHome *home = homeIn(screen);
                      // The excel filter together with "zz" matches none of the seeded names, so
                      // the page shows its empty state.
                      home->setTypeFilter(UseCaseType::excel);
                      QTest::keyClicks(home->searchBar()->editor(), QStringLiteral("zz"));
                  }});
    shots.append({QStringLiteral("home-load-failed"), QSize(1280, 820), [](QWidget *window) { return homeOver(window, true); },
                  settled});
    shots.append({QStringLiteral("home-filter-dialog"), QSize(1280, 820), seeded, [](QWidget *screen) {
                      DesktopHome *home = homeIn(screen);
                      home->setTypeFilter(UseCaseType::personalPhotos);
                      // The filter is set first, so the dialog opens with that choice already
                      // made.
                      home->filterButton()->click();
                  }});
    shots.append({QStringLiteral("home-create-new"), QSize(1280, 820), seeded,
                  [](QWidget *screen) { homeIn(screen)->addButton()->click(); }});
    shots.append({QStringLiteral("home-delete-dialog"), QSize(1280, 820), seeded, [](QWidget *screen) {
                      DesktopHome *home = homeIn(screen);
                      // Triggers the remove action in the first visible card's menu, the same path
                      // as a menu click.
                      home->grid()->visibleCards().first()->menu()->action(CardMenu::remove)->trigger();
                  }});
}

HomeServices *seededHomeServices()
{
    auto *services = new HomeServices;
    // Record i takes kinds[i % 5]: records 0, 4 and 5 get "doctor", and record 3 gets "excel".
    const char *kinds[] = {"doctor", "personalPhotos", "research", "excel", "doctor"};
    const char *names[] = {"Anna Lopez", "Bob Meyer", "Carla Novak", "David Okafor", "Elena Petrov", "Farid Quinn",
                           "Greta Rossi", "Hugo Silva"};
    for (int i = 0; i < 8; ++i) {
        HomeServices::Json fields = {{"name_of_patient", names[i]}, {"useCase", kinds[i % 5]},
                                     {"date_of_registration", "2024-05-0" + std::to_string(i + 1)}};
        // Only even-numbered records get a phone, so cards both with and without one appear.
        if (i % 2 == 0)
            fields["phone_of_patient"] = "+49 30 55" + std::to_string(1000 + i);
        services->addRecord(fields);
    }
    return services;
}
