/*
 * Turns a page number into the kind the page area shows, and gives each kind a readable name,
 * which PrintTo uses when printing kinds.
 */
#include "view/main/page_kind.h"

PageKind pageKind(int page, bool hasSelectedCategory)
{
    switch (page) {
    case 2:
        return PageKind::patientsList;
    case 3:
        return PageKind::syncScreen;
    case 4:
        return PageKind::manageDiseases;
    case 5:
        return PageKind::manageCategory;
    case 6:
        return PageKind::settings;
    case 11:
        return PageKind::patientFolders;
    case 12:
        return PageKind::folderFiles;
    case 13:
        return PageKind::localFolders;
    case 14:
        return PageKind::localFiles;
    case 51:
        // With a category this gives the fields page; without one it gives the categories page, so
        // PageHost keeps the same page for 5 and 51.
        return hasSelectedCategory ? PageKind::manageFields : PageKind::manageCategory;
    default:
        // Any other number, such as 1, 0 or a negative number, shows home.
        return PageKind::home;
    }
}

const char *pageKindName(PageKind kind)
{
    switch (kind) {
    case PageKind::home:
        return "home";
    case PageKind::patientsList:
        return "patientsList";
    case PageKind::syncScreen:
        return "syncScreen";
    case PageKind::manageDiseases:
        return "manageDiseases";
    case PageKind::manageCategory:
        return "manageCategory";
    case PageKind::settings:
        return "settings";
    case PageKind::patientFolders:
        return "patientFolders";
    case PageKind::folderFiles:
        return "folderFiles";
    case PageKind::localFolders:
        return "localFolders";
    case PageKind::localFiles:
        return "localFiles";
    case PageKind::manageFields:
        return "manageFields";
    }
    // Reached only for a value outside the enum, since the switch names every enumerator.
    return "unknown";
}
