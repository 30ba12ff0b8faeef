#include "application_identity.h"
#include "runner/first_screen_run.h"
#include "support/qstring_printer.h"
#include "support/wait_bounds.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

struct Finished {
    int exitCode = -1; // -1 when the program did not end by itself
    QString output;
};

Finished runToTheEnd(const QString &program, const QStringList &arguments,
                     const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Finished finished;
    if (process.waitForFinished(workTimeoutMs) && process.exitStatus() == QProcess::NormalExit)
        finished.exitCode = process.exitCode();
    else
        finished.output = process.errorString() + '\n';
    process.kill();
    process.waitForFinished(workTimeoutMs);
    finished.output += QString::fromLocal8Bit(process.readAll());
    return finished;
}

// The keys of a desktop entry's main group.
QMap<QString, QString> readDesktopEntry(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    QMap<QString, QString> keys;
    QString group;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith('[')) {
            group = line;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (group == QLatin1String("[Desktop Entry]") && equals > 0)
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

// The folders of an ELF file's run path (RUNPATH or RPATH), as written;
// nothing when the file cannot be read.
std::optional<QStringList> runPath(const QString &path)
{
    const Finished dump = runToTheEnd(QStringLiteral("readelf"), {QStringLiteral("-d"), path});
    if (dump.exitCode != 0) {
        ADD_FAILURE() << "readelf -d " << path.toStdString() << ": " << dump.output.toStdString();
        return std::nullopt;
    }
    QStringList folders;
    const QRegularExpression entry(QStringLiteral("\\((?:RUNPATH|RPATH)\\)\\s+Library r(?:un)?path: \\[([^\\]]*)\\]"));
    for (auto match = entry.globalMatch(dump.output); match.hasNext();)
        folders += match.next().captured(1).split(':', Qt::SkipEmptyParts);
    return folders;
}

// The tree this test was built in, installed once into a temporary prefix as
// a user installs it.
class InstalledTree : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prefix = new QTemporaryDir;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DESTDIR")); // exactly under the prefix
        install = runToTheEnd(QStringLiteral(VANDRO_CMAKE_COMMAND),
                              {QStringLiteral("--install"), QStringLiteral(VANDRO_BINARY_DIR),
                               QStringLiteral("--prefix"), prefix->path()},
                              environment);
    }

    static void TearDownTestSuite()
    {
        delete prefix;
        prefix = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(prefix->isValid());
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    }

    static QString path(const QString &relative) { return prefix->filePath(relative); }

    // The name of the one desktop entry without ".desktop".
    static QString entryId()
    {
        const QStringList entries =
            QDir(path(QStringLiteral("share/applications"))).entryList({QStringLiteral("*.desktop")}, QDir::Files);
        if (entries.size() != 1) {
            ADD_FAILURE() << "desktop entries: " << entries.join(' ').toStdString();
            return {};
        }
        return entries.first().chopped(QStringLiteral(".desktop").size());
    }

    static QString entryPath(const QString &id) { return path(QStringLiteral("share/applications/%1.desktop").arg(id)); }
    static QString pngIconPath(const QString &id)
    {
        return path(QStringLiteral("share/icons/hicolor/256x256/apps/%1.png").arg(id));
    }
    static QString svgIconPath(const QString &id)
    {
        return path(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(id));
    }

    static inline QTemporaryDir *prefix = nullptr;
    static inline Finished install;
};

TEST_F(InstalledTree, HoldsTheProgramItsLibraryItsEntryAndItsIconsAndNothingElse)
{
    QStringList files;
    const QDir root(prefix->path());
    for (QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();)
        files.append(root.relativeFilePath(it.next()));
    files.sort();
    const QStringList libraries = files.filter(QRegularExpression(QStringLiteral("^lib[^/]*(/[^/]+)*/libApp\\.so$")));
    ASSERT_EQ(libraries.size(), 1) << files.join('\n').toStdString();
    const QString id = entryId();
    ASSERT_FALSE(id.isEmpty());

    QStringList expected{QStringLiteral("bin/Vandro"), libraries.first(), root.relativeFilePath(entryPath(id)),
                         root.relativeFilePath(pngIconPath(id)), root.relativeFilePath(svgIconPath(id))};
    expected.sort();
    // Neither tests nor benchmarks, the local stack or static libraries.
    EXPECT_EQ(files.join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("bin/Vandro"))).isExecutable());
}

TEST_F(InstalledTree, TheProgramFindsItsLibraryRelativeToItselfSoThePrefixCanMove)
{
    const QString library =
        QDirIterator(prefix->path(), {QStringLiteral("libApp.so")}, QDir::Files, QDirIterator::Subdirectories).next();
    const QString bin = path(QStringLiteral("bin"));
    const std::optional<QStringList> programPath = runPath(path(QStringLiteral("bin/Vandro")));
    const std::optional<QStringList> libraryPath = runPath(library);
    ASSERT_TRUE(programPath && libraryPath);

    bool findsLibrary = false;
    for (const QString &folder : *programPath + *libraryPath) {
        EXPECT_TRUE(folder.startsWith(QLatin1String("$ORIGIN"))) << folder.toStdString();
        QString resolved = folder;
        resolved.replace(QLatin1String("$ORIGIN"), bin);
        findsLibrary = findsLibrary || QDir::cleanPath(resolved) == QFileInfo(library).path();
    }
    EXPECT_TRUE(findsLibrary) << programPath->join(':').toStdString();
}

TEST_F(InstalledTree, TheEntryStartsTheProgramUnderTheInstalledIconAndGroupsItsWindow)
{
    const QString id = entryId();
    ASSERT_FALSE(id.isEmpty());
    const QMap<QString, QString> entry = readDesktopEntry(entryPath(id));
    EXPECT_EQ(entry.value("Type"), "Application");
    EXPECT_EQ(entry.value("Name"), "Vandro");
    EXPECT_FALSE(entry.value("Comment").isEmpty());
    EXPECT_EQ(entry.value("Exec"), "Vandro");
    EXPECT_EQ(entry.value("Icon"), id);
    EXPECT_TRUE(entry.value("Categories").split(';').contains("Office")) << entry.value("Categories").toStdString();
    // Qt names an X11 window's class after the program's file name.
    EXPECT_EQ(entry.value("StartupWMClass"), "Vandro");

    EXPECT_TRUE(QSvgRenderer(svgIconPath(id)).isValid());
    EXPECT_EQ(QImage(pngIconPath(id)).size(), QSize(256, 256));
}

TEST_F(InstalledTree, TheApplicationTakesTheEntrysNameAndTheInstalledIcon)
{
    const QString id = entryId();
    ASSERT_FALSE(id.isEmpty());
    const QString nameBefore = QGuiApplication::desktopFileName();
    const QIcon iconBefore = QApplication::windowIcon();

    applyApplicationIdentity();
    // The desktop matches a window to its entry by this name.
    EXPECT_EQ(QGuiApplication::desktopFileName(), id);
    // Compared as the pixmap holds it.
    const QImage installed = QImage(pngIconPath(id)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(installed.isNull());
    const QImage shown =
        QApplication::windowIcon().pixmap(installed.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(shown == installed) << "the window's icon is not the installed one";

    QGuiApplication::setDesktopFileName(nameBefore);
    QApplication::setWindowIcon(iconBefore);
}

TEST_F(InstalledTree, TheEntryPassesTheDesktopEntryValidator)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian package desktop-file-utils)";
    const QString id = entryId();
    ASSERT_FALSE(id.isEmpty());
    const Finished validation = runToTheEnd(validator, {entryPath(id)});
    EXPECT_EQ(validation.exitCode, 0);
    // Not even a hint.
    EXPECT_EQ(validation.output.trimmed().toStdString(), "");
}

TEST_F(InstalledTree, TheInstalledProgramShowsItsFirstScreenFromAnotherFolderWithoutTheBuildTree)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    const FirstScreenRun run = runToTheFirstScreen(path(QStringLiteral("bin/Vandro")), environment, elsewhere.path());
    EXPECT_TRUE(run.splashMade) << run.output.right(3000).toStdString();
}

} // namespace
