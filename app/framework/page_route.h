#pragma once

#include "framework/route.h"

// A route whose screen fills the window, on the page background.
class PageRoute : public Route {
    Q_OBJECT
public:
    explicit PageRoute(QWidget *screen);

    bool isOpaque() const override;
};
