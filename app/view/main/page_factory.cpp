#include "view/main/page_factory.h"

#include "controller/drive_provider.h"
#include "view/details/desktop_patients_details_files.h"
#include "view/details/desktop_patients_details_folder.h"
#include "view/details/desktop_patients_list.h"
#include "view/home/desktop_home.h"
#include "view/local/desktop_sub_folder_files_list.h"
#include "view/local/patients_sub_folder_list_desktop.h"
#include "view/settings/desktop_settings_page.h"
#include "view/sync/desktop_sync_screen.h"
#include "widgets/no_page_found.h"

namespace {

QWidget *pending(const QString &title, const QString &subtitle = QStringLiteral("This page is not available yet."))
{
    return new NoPageFound(title, subtitle, QStringLiteral("asstes/images/not-found.jpg"));
}

} // namespace

QWidget *PageFactory::create(PageKind kind, const DriveProvider &drive)
{
    switch (kind) {
    case PageKind::home:
        return new DesktopHome;
    case PageKind::patientsList:
        return new DesktopPatientsList;
    case PageKind::syncScreen:
        return new DesktopSyncScreen;
    case PageKind::manageDiseases:
        return pending(QStringLiteral("Diseases"));
    case PageKind::manageCategory:
        return pending(QStringLiteral("Categories"));
    case PageKind::settings:
        return new DesktopSettingsPage;
    case PageKind::patientFolders:
        return new DesktopPatientsDetailsFolder;
    case PageKind::folderFiles:
        return new DesktopPatientsDetailsFiles;
    case PageKind::localFolders:
        return new PatientsSubFolderListDesktop;
    case PageKind::localFiles:
        return new DesktopSubFolderFilesList;
    case PageKind::manageFields: {
        const std::optional<CategoryData> &category = drive.selectedCategory();
        return pending(QStringLiteral("Category Fields"), category ? category->title.value_or(QString()) : QString());
    }
    }
    return new DesktopHome;
}
