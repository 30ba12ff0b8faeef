/*
 * Tests AppTheme: apply sets the application font, window colour and default locale, and loadFonts
 * registers font files from a folder and returns how many it loaded.
 */
#include "framework/app_theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(AppThemeTest, SetsTheTypefacesThePageBackgroundAndTheLocale)
{
    AppTheme::apply(*qApp);

    EXPECT_EQ(QApplication::font().family(), "Satoshi");
    // Satoshi is asked for by name, but QFontInfo shows the font actually resolved is Inter.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), "Inter") << "Satoshi is not available anywhere";
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(QLocale().name(), "en_US");

    // Bundled when the build found the files, else the stand-in.
    const QString montserrat = QFontInfo(QFont(QStringLiteral("Montserrat"))).family();
    // Whether the :/fonts/ resource folder exists decides which family Montserrat must resolve to.
    const bool bundled = QDir(QStringLiteral(":/fonts/")).exists();
    EXPECT_EQ(montserrat, bundled ? QStringLiteral("Montserrat") : QStringLiteral("Inter"));
}

TEST(AppThemeTest, LoadsEveryTypefaceFileOfAFolderAndSkipsTheRest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile junk(dir.filePath(QStringLiteral("broken.ttf")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a font");
    junk.close();
    QFile notes(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    // The broken .ttf fails to load and the .txt file is skipped, so the count is 0; a folder that
    // doesn't exist also gives 0.
    EXPECT_EQ(AppTheme::loadFonts(dir.path()), 0);
    EXPECT_EQ(AppTheme::loadFonts(dir.filePath(QStringLiteral("missing"))), 0);
}

} // namespace
