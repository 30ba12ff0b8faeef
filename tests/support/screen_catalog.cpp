/*
 * Builds the list of screenshots that are rendered one by one, each with a name, a window size, a
 * factory that builds the widget inside that window, an optional step that drives it into a state,
 * and a wait before the grab. The shots made here come first: the splash screen, a column of
 * shared widgets, the drop-down opened, two toasts, and the empty-page screen at two widths. The
 * lists for each area of the app follow in a fixed order. placeShot gives every shot the same
 * frame: the screen fills the window with no margins, and an OverlayHost is added after it.
 */
#include "support/screen_catalog.h"

#include "support/account_screen_catalog.h"
#include "support/catalogues_screen_catalog.h"
#include "support/excel_screen_catalog.h"
#include "support/folder_files_screen_catalog.h"
#include "support/folders_screen_catalog.h"
#include "support/home_screen_catalog.h"
#include "support/local_pages_screen_catalog.h"
#include "support/main_view_screen_catalog.h"
#include "support/records_screen_catalog.h"
#include "support/sync_screen_catalog.h"
#include "support/tasks_screen_catalog.h"

#include "model/response/disease.h"
#include "utils/colors.h"
#include "view/init_screen/splash.h"
#include "widgets/custom_button.h"
#include "widgets/custom_drop_down_with_search.h"
#include "widgets/custom_textfield.h"
#include "widgets/loading_widget.h"
#include "widgets/no_page_found.h"
#include "widgets/show_msg.h"
#include "widgets/table_header.h"
#include "widgets/text_montserrat.h"
#include "widgets/upload_button.h"

#include "framework/overlay_host.h"

#include <QIcon>
#include <QVBoxLayout>

#include <memory>

namespace {

// The empty-page shot uses both sizes; the other shots made in this file use only `wide`.
constexpr QSize wide{1280, 820};
constexpr QSize narrow{800, 820};

// The page is parented to the window, so the caller owns nothing extra. Children keep their own
// width because of AlignLeft, and the final stretch takes the spare height, so the widgets stay
// packed at the top instead of being spread down the page.
QWidget *column(QWidget *window, const QList<QWidget *> &children)
{
    auto *page = new QWidget(window);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(24);
    for (QWidget *child : children)
        layout->addWidget(child, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

// Ids are given in list order from 1, because of the post-increment, so the four entries get ids 1
// to 4.
QList<Disease> sampleDiseases()
{
    QList<Disease> diseases;
    qint64 id = 1;
    for (const char *title : {"Diabetes", "Asthma", "Cardiac disease", "Hypertension"}) {
        Disease disease;
        disease.id = id++;
        disease.title = QString::fromUtf8(title);
        diseases.append(disease);
    }
    return diseases;
}

// Shows one of each shared widget. It includes two text fields, one left empty so its hint shows
// and one already filled, so both states appear in the same picture.
QWidget *sharedElements(QWidget *window)
{
    auto *textField = new CustomTextfield(CustomTextfield::Options{.hint = QStringLiteral("Patient name")});
    textField->setFixedWidth(420);
    auto *typed = new CustomTextfield(CustomTextfield::Options{.hint = QStringLiteral("Phone")});
    typed->setText(QStringLiteral("+49 30 1234567"));
    typed->setFixedWidth(420);
    // The provider lambda captures only the shared pointer and returns the list by value on each
    // call.
    auto items = std::make_shared<QList<Disease>>(sampleDiseases());
    auto *dropDown = new CustomDropDownWithSearch([items] { return *items; }, std::nullopt, [](const Disease &) {}, [] {});
    // The drop-down-open shot finds the widget by this object name through findChild. If the name
    // changes, that lookup returns null.
    dropDown->setObjectName(QStringLiteral("dropDown"));
    dropDown->setFixedWidth(420);
    return column(window, {
        new TextMontserrat(QStringLiteral("TextMontserrat, size 22, weight 600"),
                           TextMontserrat::Style{.size = 22, .color = AppColors::richBlack, .weight = 600}),
        new CustomButton(QStringLiteral("Save"), 48, 160, 12, [] {}, AppColors::richBlack, Qt::white, 16, 600),
        new UploadButton(QStringLiteral("Upload"), QIcon(QStringLiteral(":/widgets/icons/add_circle.svg")), [] {}),
        new TableHeader(QStringLiteral("Name"), [] {}),
        textField,
        typed,
        dropDown,
    });
}

} // namespace

// Shots are returned, and therefore rendered, in the order they are appended here. Some area
// catalogs append into `shots`, and others return a list that is appended.
QList<ScreenShot> screenCatalog()
{
    QList<ScreenShot> shots;
    // The factory ignores the window and returns a widget with no parent; placeShot's layout
    // reparents it into the window.
    shots.append({QStringLiteral("splash"), wide, [](QWidget *) { return new Splash(std::chrono::hours(1)); }});
    shots.append({QStringLiteral("shared-elements"), wide, sharedElements});
    // Reuses the shared-elements factory, then opens the list in the prepare step, once the window
    // is showing.
    shots.append({QStringLiteral("drop-down-open"), wide, sharedElements, [](QWidget *screen) {
                      screen->findChild<CustomDropDownWithSearch *>(QStringLiteral("dropDown"))->openList();
                  }});
    // The 1700 ms wait replaces the default 400 ms, so the two messages shown in the prepare step
    // are still on screen when the window is grabbed.
    shots.append({QStringLiteral("toasts"), wide,
                  [](QWidget *window) { return column(window, {new LoadingWidget}); },
                  [](QWidget *screen) {
                      showMsg(QStringLiteral("Patient added Successfully"), screen);
                      showErrorMsg(QStringLiteral("Something went wrong"), screen);
                  },
                  1700});
    // Produces two shots from the same factory, named with the suffix "wide" or "narrow" and sized
    // to match.
    for (const auto &[suffix, size] : {std::pair{QStringLiteral("wide"), wide}, std::pair{QStringLiteral("narrow"), narrow}}) {
        shots.append({QStringLiteral("no-page-found-") + suffix, size, [](QWidget *) {
                          return new NoPageFound(QStringLiteral("No Items Found"),
                                                 QStringLiteral("Create a new record to get started."),
                                                 QStringLiteral("asstes/images/not-found.jpg"));
                      }});
    }
    addAccountScreens(shots);
    shots.append(mainViewScreens());
    addHomeScreens(shots);
    shots.append(folderScreens());
    shots.append(folderFilesScreens());
    addRecordScreens(shots);
    shots.append(tasksScreenShots());
    addSyncScreens(shots);
    shots.append(localPagesScreenShots());
    shots.append(catalogueScreens());
    shots.append(excelScreens());
    return shots;
}

// The layout is installed before the screen is made, so the returned widget is added straight into
// it. OverlayHost is created last, making it the newest child of the window; Qt paints later
// siblings above earlier ones.
QWidget *placeShot(const ScreenShot &shot, QWidget &window)
{
    window.resize(shot.size);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The factory gets the window as a parent but may return a widget with no parent; addWidget
    // reparents it in either case.
    QWidget *screen = shot.make(&window);
    layout->addWidget(screen);
    new OverlayHost(&window);
    return screen;
}
