/*
 * Maps each page kind to a freshly built page widget of its own class, and hands the settings page
 * the shell's logout as its way to end the session. The page is returned without a parent;
 * PageHost reparents it into its layout.
 */
#include "view/main/page_factory.h"

#include "controller/drive_provider.h"
#include "view/category/desktop_manage_category.h"
#include "view/category/desktop_manage_fields.h"
#include "view/details/desktop_patients_details_files.h"
#include "view/details/desktop_patients_details_folder.h"
#include "view/details/desktop_patients_list.h"
#include "view/home/desktop_home.h"
#include "view/local/desktop_sub_folder_files_list.h"
#include "view/local/patients_sub_folder_list_desktop.h"
#include "view/main/session_logout.h"
#include "view/manage_diseases/desktop_manage_diseases.h"
#include "view/settings/desktop_settings_page.h"
#include "view/sync/desktop_sync_screen.h"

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
        return new DesktopManageDiseases;
    case PageKind::manageCategory:
        return new DesktopManageCategory;
    case PageKind::settings:
        // The settings page receives SessionLogout::run as a function to call later, not its
        // result.
        return new DesktopSettingsPage(&SessionLogout::run);
    case PageKind::patientFolders:
        return new DesktopPatientsDetailsFolder;
    case PageKind::folderFiles:
        return new DesktopPatientsDetailsFiles;
    case PageKind::localFolders:
        return new PatientsSubFolderListDesktop;
    case PageKind::localFiles:
        return new DesktopSubFolderFilesList;
    case PageKind::manageFields:
        // pageKind() gives this kind only with a selected category.
        if (const std::optional<CategoryData> &category = drive.selectedCategory())
            return new DesktopManageFields(*category);
        // Without a category the categories page is made instead, the same choice pageKind() makes
        // for page 51.
        return new DesktopManageCategory;
    }
    // Reached only for a value outside the enum, since the switch names every enumerator; such a
    // value shows the home page.
    return new DesktopHome;
}
