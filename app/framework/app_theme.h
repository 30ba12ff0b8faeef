#pragma once

#include <QString>

class QApplication;

// The application's look: its typefaces, its style (scroll bars and focus
// rings, AppStyle), the white page background and the en_US locale.
class AppTheme {
public:
    // Loads the bundled typefaces, then sets the default font, style,
    // palette and locale of `app`.
    static void apply(QApplication &app);

    // Registers every .ttf and .otf file under `folder`; returns how many
    // loaded.
    static int loadFonts(const QString &folder = QStringLiteral(":/fonts/"));

    // Stand-ins for typefaces that are not available: Satoshi always, the
    // bundled ones when they did not load.
    static void substituteMissingFamilies();
};
