/*
 * Builds the records screenshots: record dialogs shown through RecordDialogHost in their frame,
 * catalogue dialogs pushed as DialogRoutes, and the patients list page. Every builder starts with
 * navigatorOver, which makes seeded HomeServices with four more diseases, publishes them in
 * recordsServices and pushes a blank page. Those services are deleted with the navigator. The
 * steps run on the built screen reach the dialog through the frame or the top route, then click,
 * focus or open something in it.
 */
#include "support/records_screen_catalog.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/page_route.h"
#include "support/home_screen_catalog.h"
#include "support/home_services.h"
#include "view/details/desktop_patients_list.h"
#include "view/manage_diseases/delete_diseases.h"
#include "widgets/catalogue/desktop_add_diseases.h"
#include "widgets/custom_button.h"
#include "widgets/custom_drop_down_with_search.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/records/date_box.h"
#include "widgets/records/desktop_add_patients.h"
#include "widgets/records/desktop_add_personal_photos.h"
#include "widgets/records/desktop_add_research.h"
#include "widgets/records/record_dialog_frame.h"
#include "widgets/records/record_dialog_host.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <utility>

namespace {

// Every dialog shot uses this window size; only the patients list sets its own.
constexpr QSize recordsWindow{1280, 860};

// The services of the shot being made.
HomeServices *recordsServices = nullptr;

// Seeded services whose lifetime follows the navigator's.
Navigator *navigatorOver(QWidget *recordsWindow)
{
    // recordsServices is overwritten by each build, so it points at the services of the shot built
    // last. A step that reads it must run before the next shot is built.
    HomeServices *services = seededHomeServices();
    recordsServices = services;
    // The four diseases are added for the seeded doctor through the fake REST server, so the
    // disease picker and catalogue dialogs have entries to list.
    for (const char *title : {"Asthma", "Diabetes", "Hypertension", "Migraine"})
        services->rest.addDisease(services->doctorId, title);
    auto *navigator = new Navigator(recordsWindow);
    QObject::connect(navigator, &QObject::destroyed, [services] { delete services; });
    (void)navigator->push(new PageRoute(new QWidget));
    return navigator;
}

// A doctor record with every patient field set, including a disease, for the edit shot. Its
// folder_id has the "<doctor id>/<name>" form with doctor id 1, and useCase keeps its default.
ListPatientsResponseDatum patientRecord()
{
    ListPatientsResponseDatum record;
    record.id = 1;
    record.name_of_patient = QStringLiteral("Anna Lopez");
    record.phone_of_patient = QStringLiteral("0151234567");
    record.date_of_registration = QStringLiteral("5/3/2024");
    record.age = 35;
    record.sex = QStringLiteral("Female");
    Disease asthma;
    asthma.id = 9;
    asthma.title = QStringLiteral("Asthma");
    record.disease = asthma;
    record.folder_id = QStringLiteral("1/Anna Lopez");
    return record;
}

// An event record of use case personalPhotos. Its phone field holds a line of description text,
// and it has no age, sex or disease.
ListPatientsResponseDatum eventRecord()
{
    ListPatientsResponseDatum record;
    record.id = 2;
    record.name_of_patient = QStringLiteral("Summer camp 2024");
    record.phone_of_patient = QStringLiteral("Day 12 at the lake, with the whole group");
    record.date_of_registration = QStringLiteral("12/7/2024");
    record.useCase = QStringLiteral("personalPhotos");
    record.folder_id = QStringLiteral("1/Summer camp 2024");
    return record;
}

// A shot of a record dialog in its frame over a page.
ScreenShot recordDialogShot(const QString &name, std::function<QWidget *()> dialog, std::optional<QSize> box,
                            std::function<void(QWidget *)> prepare = {})
{
    // dialog() is called inside make, so every build gets a fresh widget. The lambda passed last
    // to show is an empty callback.
    const auto make = [dialog, box](QWidget *w) {
        Navigator *navigator = navigatorOver(w);
        RecordDialogHost::show(navigator->topRoute()->screen(), dialog(), box, [] {});
        return navigator;
    };
    const auto prepared = [prepare](QWidget *screen) {
        // The step does nothing when no frame is found or no prepare was given. Otherwise prepare
        // gets the frame's content, which the steps cast to the dialog type they built.
        auto *frame = screen->findChild<RecordDialogFrame *>();
        if (prepare && frame)
            prepare(frame->content());
    };
    return {name, recordsWindow, make, prepared, 600};
}

ScreenShot catalogueShot(const QString &name, std::function<QWidget *()> dialog,
                         std::function<void(QWidget *)> prepare = {})
{
    const auto make = [dialog](QWidget *w) {
        Navigator *navigator = navigatorOver(w);
        (void)navigator->push(new DialogRoute(dialog(), DialogRoute::ScrimTap::Ignored));
        return navigator;
    };
    const auto prepared = [prepare](QWidget *screen) {
        // The built screen is the navigator that make returned, so the cast holds. The step gets
        // the widget of the top route, the dialog.
        if (prepare)
            prepare(static_cast<Navigator *>(screen)->topRoute()->screen());
    };
    return {name, recordsWindow, make, prepared, 400};
}

} // namespace

void addRecordScreens(QList<ScreenShot> &shots)
{
    // A factory rather than a widget, so each shot builds its own dialog.
    const auto patient = [] { return new DesktopAddPatients; };
    shots.append(recordDialogShot(QStringLiteral("add-patient"), patient, DesktopAddPatients::boxSize));
    // Clicking submit on the empty form makes the dialog show its messages.
    shots.append(recordDialogShot(QStringLiteral("add-patient-messages"), patient, DesktopAddPatients::boxSize,
                                  [](QWidget *dialog) { static_cast<DesktopAddPatients *>(dialog)->submitButton()->click(); }));
    shots.append(recordDialogShot(QStringLiteral("edit-patient"), [] { return new DesktopAddPatients(patientRecord()); },
                                  DesktopAddPatients::boxSize));
    shots.append(recordDialogShot(QStringLiteral("add-patient-diseases"), patient, DesktopAddPatients::boxSize,
                                  [](QWidget *dialog) {
                                      // QTest::qWait keeps processing events for 300 ms, so queued
                                      // work such as replies from the fake server runs before the
                                      // list is opened.
                                      QTest::qWait(300);
                                      static_cast<DesktopAddPatients *>(dialog)->diseasePicker()->openList();
                                  }));
    shots.append(recordDialogShot(QStringLiteral("add-patient-date-picker"), patient, DesktopAddPatients::boxSize,
                                  [](QWidget *dialog) { static_cast<DesktopAddPatients *>(dialog)->dateBox()->click(); }));
    // The month after the selected day's: no day of it looks chosen.
    shots.append(recordDialogShot(QStringLiteral("add-patient-date-picker-next-month"), patient,
                                  DesktopAddPatients::boxSize, [](QWidget *dialog) {
                                      static_cast<DesktopAddPatients *>(dialog)->dateBox()->click();
                                      // The picker is looked up from the window, not the dialog,
                                      // and the next-month button by the object name
                                      // QCalendarWidget gives it. If either is missing, nothing is
                                      // clicked and the shot shows the selected day's month.
                                      auto *picker = dialog->window()->findChild<DatePickerDialog *>();
                                      const QString next = QStringLiteral("qt_calendar_nextmonth");
                                      if (auto *button = picker ? picker->calendar()->findChild<QAbstractButton *>(next)
                                                                : nullptr)
                                          button->click();
                                  }));
    // A window made before the application's locale was set keeps the
    // system's, Monday first: the picker takes it once it is shown there.
    shots.append(recordDialogShot(QStringLiteral("add-patient-date-picker-monday-first"), patient,
                                  DesktopAddPatients::boxSize, [](QWidget *dialog) {
                                      // The window's locale is changed before the date box is
                                      // clicked, so the picker that opens afterwards finds it
                                      // there.
                                      dialog->window()->setLocale(QLocale::c());
                                      static_cast<DesktopAddPatients *>(dialog)->dateBox()->click();
                                  }));
    shots.append(recordDialogShot(QStringLiteral("add-patient-sex"), patient, DesktopAddPatients::boxSize,
                                  [](QWidget *dialog) { static_cast<DesktopAddPatients *>(dialog)->sexBox()->showPopup(); }));
    // The keyboard's marks: each box as Tab leaves it focused.
    const std::pair<const char *, QWidget *(*)(DesktopAddPatients *)> focusedBoxes[] = {
        {"add-patient-focused-disease", [](DesktopAddPatients *d) -> QWidget * { return d->diseasePicker(); }},
        {"add-patient-focused-date", [](DesktopAddPatients *d) -> QWidget * { return d->dateBox(); }},
        {"add-patient-focused-sex", [](DesktopAddPatients *d) -> QWidget * { return d->sexBox(); }}};
    // Each entry pairs a shot name with a function that picks one box. The loop captures that
    // function, so each shot focuses its own box with TabFocusReason, as pressing Tab would.
    for (const auto &[name, box] : focusedBoxes) {
        const auto focus = [box](QWidget *dialog) {
            box(static_cast<DesktopAddPatients *>(dialog))->setFocus(Qt::TabFocusReason);
        };
        // QLatin1String wraps the C-string name so it converts to the QString the shot takes.
        shots.append(recordDialogShot(QLatin1String(name), patient, DesktopAddPatients::boxSize, focus));
    }

    const auto event = [] { return new DesktopAddPersonalPhotos; };
    // std::nullopt as the box: the event and research dialogs are shown without a fixed box size.
    shots.append(recordDialogShot(QStringLiteral("add-event"), event, std::nullopt));
    // Calling saveEvent on the empty dialog makes it show its messages.
    shots.append(recordDialogShot(QStringLiteral("add-event-messages"), event, std::nullopt,
                                  [](QWidget *dialog) { static_cast<DesktopAddPersonalPhotos *>(dialog)->saveEvent(); }));
    shots.append(recordDialogShot(QStringLiteral("edit-event"), [] { return new DesktopAddPersonalPhotos(eventRecord()); },
                                  std::nullopt));
    shots.append(recordDialogShot(QStringLiteral("add-research"), [] { return new DesktopAddResearch; }, std::nullopt));
    shots.append(recordDialogShot(QStringLiteral("add-research-saving"), [] { return new DesktopAddResearch; },
                                  std::nullopt, [](QWidget *dialog) {
                                      auto *research = static_cast<DesktopAddResearch *>(dialog);
                                      research->nameField()->setText(QStringLiteral("Sleep study"));
                                      // The request is answered after the picture.
                                      FakeFault slow;
                                      // The pattern matches any path ending in /add-patient/. The
                                      // fault goes into recordsServices, which this shot's own
                                      // build has just set.
                                      slow.pathPattern = ".*/add-patient/";
                                      slow.delayMs = 1500;
                                      recordsServices->rest.addFault(slow);
                                      // Called only after the fault is added, so the request it
                                      // sends is the delayed one.
                                      research->saveResearch();
                                  }));

    shots.append(catalogueShot(QStringLiteral("add-disease"), [] { return new DesktopAddDiseases; }));
    // Clicking the action button with nothing typed shows the dialog's message.
    shots.append(catalogueShot(QStringLiteral("add-disease-message"), [] { return new DesktopAddDiseases; },
                               [](QWidget *dialog) { static_cast<DesktopAddDiseases *>(dialog)->actionButton()->click(); }));
    // The same id 9 and title as the disease in patientRecord.
    shots.append(catalogueShot(QStringLiteral("update-disease"), [] {
        Disease asthma;
        asthma.id = 9;
        asthma.title = QStringLiteral("Asthma");
        return new DesktopAddDiseases(asthma);
    }));
    shots.append(catalogueShot(QStringLiteral("delete-disease"),
                               [] { return new DeleteDiseases(9, QStringLiteral("Chronic obstructive pulmonary disease")); }));

    // The patients list is pushed as a second page over the blank one, in its own 1600x900 window
    // and without a step.
    shots.append({QStringLiteral("patients-list"), QSize(1600, 900), [](QWidget *w) {
                      Navigator *navigator = navigatorOver(w);
                      (void)navigator->push(new PageRoute(new DesktopPatientsList));
                      return navigator;
                  }, {}, 800});
}
