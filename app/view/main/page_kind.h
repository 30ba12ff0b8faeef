#pragma once

#include <ostream>

// The pages of the main view's page area; every page number shows one.
enum class PageKind {
    home,
    patientsList,
    syncScreen,
    manageDiseases,
    manageCategory,
    settings,
    patientFolders,
    folderFiles,
    localFolders,
    localFiles,
    manageFields,
};

// The page a page number shows; numbers without a page of their own show the
// home page. The category fields page cannot start without a category, so
// without one page 51 shows the categories page it is chosen from.
PageKind pageKind(int page, bool hasSelectedCategory);

const char *pageKindName(PageKind kind);

inline void PrintTo(PageKind kind, std::ostream *out)
{
    *out << pageKindName(kind);
}
