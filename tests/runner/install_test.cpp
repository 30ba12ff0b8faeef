/*
 * Installs the build tree once per suite into a temporary prefix with cmake --install and checks
 * the result. The checks cover the exact file list, run paths relative to $ORIGIN, the gzip
 * headers of the documents, the desktop entry and icons, and the application's identity. A last
 * check confirms the installed program reaches its first screen from another folder without
 * LD_LIBRARY_PATH. A second suite builds a small program and library pair with the project's
 * install-layout module, for a relative and an absolute library folder, and runs the staged
 * program. runToTheEnd wraps QProcess for every outside tool: cmake, readelf, gzip and the desktop
 * entry validator.
 */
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

// Runs `program` within workTimeoutMs. exitCode stays -1 on a timeout, a crash or a failed start,
// and the output then begins with the process's error text; the kill and second wait only matter
// after a timeout, and the output is read last.
Finished runToTheEnd(const QString &program, const QStringList &arguments,
                     const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                     const QString &workingFolder = QString())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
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
        // A group header switches the current section, so keys of localized or action groups are
        // not kept.
        if (line.startsWith('[')) {
            group = line;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // equals > 0 skips lines without a name before "="; a key such as "Name[de]" is kept under
        // that literal name.
        if (group == QLatin1String("[Desktop Entry]") && equals > 0)
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

// The folders of an ELF file's run path (RUNPATH or RPATH), as written;
// nothing when the file cannot be read.
std::optional<QStringList> runPath(const QString &path)
{
    // readelf -d prints the file's dynamic section.
    const Finished dump = runToTheEnd(QStringLiteral("readelf"), {QStringLiteral("-d"), path});
    if (dump.exitCode != 0) {
        ADD_FAILURE() << "readelf -d " << path.toStdString() << ": " << dump.output.toStdString();
        return std::nullopt;
    }
    QStringList folders;
    // Matches "(RUNPATH) Library runpath: [a:b]" or "(RPATH) Library rpath: [...]"; the bracketed
    // list is split on ":". With neither entry the list is empty but present.
    const QRegularExpression entry(QStringLiteral("\\((?:RUNPATH|RPATH)\\)\\s+Library r(?:un)?path: \\[([^\\]]*)\\]"));
    for (auto match = entry.globalMatch(dump.output); match.hasNext();)
        folders += match.next().captured(1).split(':', Qt::SkipEmptyParts);
    return folders;
}

// The tree this test was built in, installed once into a temporary prefix as
// a user installs it.
class InstalledTree : public testing::Test {
protected:
    // Runs once per suite; the install's result is kept so each test's SetUp can report a failed
    // install.
    static void SetUpTestSuite()
    {
        prefix = new QTemporaryDir;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With DESTDIR set, the files would land under DESTDIR followed by the prefix.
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

    // A path inside the installed prefix.
    static QString path(const QString &relative) { return prefix->filePath(relative); }

    // The name of the one desktop entry without ".desktop".
    static QString entryId()
    {
        const QStringList entries =
            QDir(path(QStringLiteral("share/applications"))).entryList({QStringLiteral("*.desktop")}, QDir::Files);
        // Zero or several entries fail the test and return an empty id, which callers assert
        // against.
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

    // Heap-allocated so the install lives across the suite's tests; it is deleted in
    // TearDownTestSuite.
    static inline QTemporaryDir *prefix = nullptr;
    static inline Finished install;
    // These documents must be installed and must carry the gzip header checked below.
    static inline const QStringList gzippedDocuments{QStringLiteral("share/doc/vandro/changelog.gz"),
                                                     QStringLiteral("share/man/man1/Vandro.1.gz")};
};

TEST_F(InstalledTree, HoldsTheProgramItsLibraryEntryIconsManualPageAndPackageDocumentsAndNothingElse)
{
    QStringList files;
    const QDir root(prefix->path());
    // Hidden and System are included so dot-files and special files count as well.
    for (QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();)
        files.append(root.relativeFilePath(it.next()));
    files.sort();
    // The library may sit in "lib" or any folder starting with "lib", at any depth, such as
    // "lib64" or "lib/<arch>"; exactly one libApp.so must exist.
    const QStringList libraries = files.filter(QRegularExpression(QStringLiteral("^lib[^/]*(/[^/]+)*/libApp\\.so$")));
    ASSERT_EQ(libraries.size(), 1) << files.join('\n').toStdString();
    const QString id = entryId();
    ASSERT_FALSE(id.isEmpty());

    QStringList expected{QStringLiteral("bin/Vandro"), libraries.first(), root.relativeFilePath(entryPath(id)),
                         root.relativeFilePath(pngIconPath(id)), root.relativeFilePath(svgIconPath(id))};
    expected += gzippedDocuments;
    expected += QStringLiteral("share/doc/vandro/copyright");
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
    // Every folder of both run paths must start with $ORIGIN; with bin put in its place, at least
    // one must clean to the library's folder. For example, "$ORIGIN/../lib" becomes
    // "<prefix>/bin/../lib", which cleans to "<prefix>/lib".
    for (const QString &folder : *programPath + *libraryPath) {
        EXPECT_TRUE(folder.startsWith(QLatin1String("$ORIGIN"))) << folder.toStdString();
        QString resolved = folder;
        resolved.replace(QLatin1String("$ORIGIN"), bin);
        findsLibrary = findsLibrary || QDir::cleanPath(resolved) == QFileInfo(library).path();
    }
    EXPECT_TRUE(findsLibrary) << programPath->join(':').toStdString();
}

// A file gzipped with its name or time in the header differs from build to
// build, and lintian warns of it.
TEST_F(InstalledTree, TheManualPageAndTheChangelogAreGzippedWithoutNameOrTime)
{
    for (const QString &document : gzippedDocuments) {
        QFile file(path(document));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << document.toStdString();
        // The fixed-size gzip header is read from the start of the file.
        const QByteArray header = file.read(10);
        ASSERT_EQ(header.size(), 10) << document.toStdString();
        EXPECT_EQ(header.left(3), QByteArray("\x1f\x8b\x08", 3)) << document.toStdString();
        const char nameFlag = 0x08;
        EXPECT_EQ(header[3] & nameFlag, 0) << document.toStdString() << " names its source";
        EXPECT_EQ(header.mid(4, 4), QByteArray(4, '\0')) << document.toStdString() << " holds a time";
        // Most compression.
        EXPECT_EQ(header[8], 2) << document.toStdString();
        // gzip --test checks that the whole stream decompresses.
        const Finished test = runToTheEnd(QStringLiteral("gzip"), {QStringLiteral("--test"), path(document)});
        EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
    }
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

    // The SVG must parse, and the PNG must be exactly the size its folder names.
    EXPECT_TRUE(QSvgRenderer(svgIconPath(id)).isValid());
    EXPECT_EQ(QImage(pngIconPath(id)).size(), QSize(256, 256));
}

TEST_F(InstalledTree, TheApplicationTakesTheEntrysNameAndTheInstalledIcon)
{
    const QString id = entryId();
    ASSERT_FALSE(id.isEmpty());
    // The name and icon are process-wide, so they are saved here and set back at the end.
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
    // The test is skipped when the validator is not on the PATH.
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
    // Without LD_LIBRARY_PATH, and run from an unrelated folder, the program can reach its library
    // only through its run path.
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    const FirstScreenRun run = runToTheFirstScreen(path(QStringLiteral("bin/Vandro")), environment, elsewhere.path());
    // On failure, the output's tail is shown, including the loader log.
    EXPECT_TRUE(run.splashMade) << run.output.right(3000).toStdString();
}

struct LibraryFolderCase {
    const char *name;
    const char *libdir; // CMAKE_INSTALL_LIBDIR as given on the command line
};

// Lets gtest print a row as the library folder setting it tests.
void PrintTo(const LibraryFolderCase &row, std::ostream *out)
{
    *out << "CMAKE_INSTALL_LIBDIR=" << row.libdir;
}

// A program and a library laid out as Vandro and App are (by
// cmake/VandroInstallLayout.cmake), in a small tree configured for /usr with
// the row's library folder and installed under a staging folder, as a
// package is made.
class LibraryFolder : public testing::TestWithParam<LibraryFolderCase> {
protected:
    // Writes a three-file project: it includes the layout module, installs a shared library App to
    // VANDRO_INSTALL_LIBDIR, and links a program to it that vandro_install_program installs.
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(writeFile(QStringLiteral("tree/CMakeLists.txt"),
                              QStringLiteral("cmake_minimum_required(VERSION 3.25)\n"
                                             "project(LibraryFolder LANGUAGES CXX)\n"
                                             "include(\"%1\")\n"
                                             "add_library(App SHARED app.cpp)\n"
                                             "install(TARGETS App LIBRARY DESTINATION \"${VANDRO_INSTALL_LIBDIR}\")\n"
                                             "add_executable(Vandro main.cpp)\n"
                                             "target_link_libraries(Vandro PRIVATE App)\n"
                                             "vandro_install_program(Vandro)\n")
                                  .arg(QStringLiteral(VANDRO_INSTALL_LAYOUT_MODULE))));
        ASSERT_TRUE(writeFile(QStringLiteral("tree/app.cpp"),
                              QStringLiteral("const char *greeting() { return \"App is loaded\"; }\n")));
        ASSERT_TRUE(writeFile(QStringLiteral("tree/main.cpp"),
                              QStringLiteral("#include <cstdio>\n"
                                             "const char *greeting();\n"
                                             "int main() { std::puts(greeting()); }\n")));
    }

    bool writeFile(const QString &relative, const QString &text)
    {
        QDir().mkpath(QFileInfo(work.filePath(relative)).path());
        QFile file(work.filePath(relative));
        // True only when the whole UTF-8 text was written.
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
    }

    // Configures, builds and installs the tree; the installed program's path,
    // or nothing when a step failed.
    std::optional<QString> install(const QString &libdir)
    {
        const QString build = work.filePath(QStringLiteral("build"));
        const QString staging = work.filePath(QStringLiteral("staging"));
        const QString cmake = QStringLiteral(VANDRO_CMAKE_COMMAND);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With DESTDIR set, the /usr prefix lands under the staging folder, as when a package is
        // built.
        environment.insert(QStringLiteral("DESTDIR"), staging);
        const QList<QStringList> steps{
            {QStringLiteral("-S"), work.filePath(QStringLiteral("tree")), QStringLiteral("-B"), build,
             QStringLiteral("-G"), QStringLiteral("Ninja"), QStringLiteral("-DCMAKE_INSTALL_PREFIX=/usr"),
             QStringLiteral("-DCMAKE_INSTALL_LIBDIR=") + libdir},
            {QStringLiteral("--build"), build},
            {QStringLiteral("--install"), build},
        };
        // Configure, build and install run in order; the first failing step ends the install.
        for (const QStringList &step : steps) {
            const Finished done = runToTheEnd(cmake, step, environment);
            if (done.exitCode != 0) {
                ADD_FAILURE() << "cmake " << step.join(' ').toStdString() << ":\n" << done.output.toStdString();
                return std::nullopt;
            }
        }
        // Where the /usr prefix puts the program inside staging.
        return staging + QStringLiteral("/usr/bin/Vandro");
    }

    QTemporaryDir work;
};

TEST_P(LibraryFolder, TheInstalledProgramFindsItsLibraryFromAnotherFolder)
{
    const std::optional<QString> program = install(QString::fromUtf8(GetParam().libdir));
    ASSERT_TRUE(program);

    const std::optional<QStringList> folders = runPath(*program);
    ASSERT_TRUE(folders);
    // Each run path folder must be relative to $ORIGIN, even when the library folder was given as
    // the absolute "/usr/lib64".
    for (const QString &folder : *folders)
        EXPECT_TRUE(folder.startsWith(QLatin1String("$ORIGIN/"))) << folder.toStdString();

    // Nothing is installed where the tree was configured to go: only the
    // run path can lead the program to its library.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    // The staged program runs from an unrelated folder without LD_LIBRARY_PATH.
    const Finished run = runToTheEnd(*program, {}, environment, elsewhere.path());
    EXPECT_EQ(run.exitCode, 0) << folders->join(':').toStdString() << "\n" << run.output.toStdString();
    EXPECT_EQ(run.output.trimmed().toStdString(), "App is loaded");
}

// One relative and one absolute library folder; the test name comes from each row's name.
INSTANTIATE_TEST_SUITE_P(InstalledTree, LibraryFolder,
                         testing::Values(LibraryFolderCase{"Relative", "lib"},
                                         LibraryFolderCase{"Absolute", "/usr/lib64"}),
                         [](const testing::TestParamInfo<LibraryFolderCase> &info) { return info.param.name; });

} // namespace
