/*
 * Sets up the application's fonts, style, palette and locale once at start-up. apply registers
 * every bundled typeface and puts a fallback family in place of families that are missing. It then
 * sets the default font, installs AppStyle and only afterwards adjusts the palette to white window
 * and base colours. Typeface files are read straight from the resource where possible.
 */
#include "framework/app_theme.h"

#include "framework/app_style.h"

#include "utils/logging.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QPalette>
#include <QResource>

VANDRO_LOGGING_CATEGORY(lcTheme, "vandro.theme")

namespace {
// The family that stands in for any family that is not available.
const QString fallbackFamily = QStringLiteral("Inter");

// A bundled typeface is used where it lies in the program, without a copy;
// a file is read into memory.
QByteArray typefaceData(const QString &path)
{
    const QResource bundled(path);
    // fromRawData points into the resource without copying, which works only for uncompressed
    // resources; for a compressed one data() would give the compressed bytes.
    if (bundled.isValid() && bundled.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(bundled.data()), bundled.size());
    QFile file(path);
    // An unreadable file gives an empty array, which the font database rejects, so loadFonts logs
    // it and does not count it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

void AppTheme::apply(QApplication &app)
{
    // The fonts are registered first, so hasFamily sees the bundled families.
    loadFonts();
    substituteMissingFamilies();

    QFont font(QStringLiteral("Satoshi"));
    app.setFont(font);

    // Before the palette: a new style brings its own.
    app.setStyle(new AppStyle);
    QPalette palette = app.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    app.setPalette(palette);

    // Applies to QLocale objects default-constructed from here on.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

int AppTheme::loadFonts(const QString &folder)
{
    int loaded = 0;
    const QStringList patterns{QStringLiteral("*.ttf"), QStringLiteral("*.otf")};
    // Also walks subfolders.
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A negative id means the font database refused the data.
        if (QFontDatabase::addApplicationFontFromData(typefaceData(path)) >= 0)
            ++loaded;
        else
            qCWarning(lcTheme) << "could not load the typeface" << path;
    }
    return loaded;
}

void AppTheme::substituteMissingFamilies()
{
    // Satoshi is not shipped anywhere we can take it from.
    QFont::insertSubstitution(QStringLiteral("Satoshi"), fallbackFamily);
    for (const QString &family : {QStringLiteral("Montserrat"), QStringLiteral("Poppins")}) {
        // Only families still missing after loadFonts get the fallback.
        if (!QFontDatabase::hasFamily(family))
            QFont::insertSubstitution(family, fallbackFamily);
    }
}
