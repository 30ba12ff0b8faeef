#pragma once

#include "view/main/page_kind.h"

class DriveProvider;
class QWidget;

// Makes the page object of a page kind for the main view's page area. Pages
// that are not built yet are shown as an empty state naming the page.
class PageFactory {
public:
    PageFactory() = delete;

    // A new page; the caller owns it. `drive` gives the arguments a page is
    // made with (the selected category of the category fields page).
    static QWidget *create(PageKind kind, const DriveProvider &drive);
};
