/*
 * Enforces include and resource rules over the application sources. namesInTree scans every .h and
 * .cpp file below the app folder once and records each #include target and each ":/" resource path
 * with its file and line. Each Rule then decides, from the file's Place and the named path,
 * whether that name breaks the layering. The Layering suite runs every rule over the cached scan
 * and lists all offenders. LayeringScan checks that the scan really sees known includes, so an
 * empty scan cannot pass. LayeringRule tests each rule's predicate on hand-made paths.
 */
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// Where a file lies below app/: its top folder and, below view/, its page
// folder. A path outside app/ (a Qt header, say) has a top of its own.
struct Place {
    QString top;
    // Empty unless the path is below view/ and has at least three parts.
    QString page;
};

// Example: "view/home/b.h" gives top "view" and page "home". "view/a.h" gives top "view" and no
// page, because it has only two parts. "widgets/records/b.h" gives top "widgets" and no page,
// since only view/ has pages.
Place placeOf(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    Place place{parts.value(0), QString()};
    if (place.top == QLatin1String("view") && parts.size() > 2)
        place.page = parts.at(1);
    return place;
}

// Top folders that hold no screens. TheEngineIncludesNoScreen keeps them from including anything
// in view/ or widgets/.
const QStringList engineFolders{QStringLiteral("controller"), QStringLiteral("services"), QStringLiteral("platform"),
                                QStringLiteral("model"), QStringLiteral("wifi_sync")};

// The one header of the tasks folder that pages may include: the panel they
// open.
const QString tasksPanel = QStringLiteral("view/tasks/tasks_panel_dialog.h");

// What a source names: a header it includes, or a resource path.
enum class Naming { include, resource };

// One rule of the layering: whether `source` (a path below app/) may name
// `named` (an included header as written, or a resource path without ":/").
struct Rule {
    const char *name;
    Naming naming;
    // True when the source naming this path breaks the rule.
    std::function<bool(const Place &source, const QString &named)> breaks;
};

const Rule rules[] = {
    {"APageIncludesNoOtherPage", Naming::include,
     [](const Place &source, const QString &named) {
         const Place target = placeOf(named);
         // The main folder is the shell and may include any page. Every other page may include its
         // own folder, anything outside view/ and the tasks panel header. A header lying directly
         // in view/ counts as another page for this rule.
         return source.top == QLatin1String("view") && source.page != QLatin1String("main")
             && target.top == QLatin1String("view") && target.page != source.page && named != tasksPanel;
     }},
    {"TheEngineIncludesNoScreen", Naming::include,
     [](const Place &source, const QString &named) {
         const QString top = placeOf(named).top;
         return engineFolders.contains(source.top) && (top == QLatin1String("view") || top == QLatin1String("widgets"));
     }},
    {"TheKitIncludesNoPage", Naming::include,
     [](const Place &source, const QString &named) {
         return source.top == QLatin1String("widgets") && placeOf(named).top == QLatin1String("view");
     }},
    // A relative include would slip past the rules above.
    {"IncludesNameNoFolderAbove", Naming::include,
     [](const Place &, const QString &named) { return named.startsWith(QLatin1String("..")) || named.contains(QLatin1String("/..")); }},
    {"APageDrawsNoOtherPagesResources", Naming::resource,
     [](const Place &source, const QString &named) {
         // Only resources inside a page folder are guarded. The kit may draw none of them, and a
         // page other than main may draw only its own.
         const Place target = placeOf(named);
         if (target.top != QLatin1String("view") || target.page.isEmpty())
             return false;
         if (source.top == QLatin1String("widgets"))
             return true;
         return source.top == QLatin1String("view") && source.page != QLatin1String("main") && target.page != source.page;
     }},
};

void PrintTo(const Rule &rule, std::ostream *out)
{
    *out << rule.name;
}

// One name a source file gives, with where it stands.
struct Named {
    QString source; // below app/
    // Counted from 1, as in the offender report.
    int line;
    Naming naming;
    QString name;
};

QList<Named> namesInTree()
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*["<]([^">]+)[">])re"));
    // Captures each quoted path that starts with ":/" or "qrc:/", without that prefix, and finds
    // several on one line.
    static const QRegularExpression resource(QStringLiteral(R"re("(?:qrc)?:/([^"]+)")re"));
    const QString root = QStringLiteral(VANDRO_APP_DIR);
    QList<Named> names;
    QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // An unreadable file records a failure against the test that started the scan, and the
            // scan goes on with the other files.
            ADD_FAILURE() << "cannot read " << path.toStdString();
            continue;
        }
        // Drops the root and the separator after it, so ".../app/view/home/a.cpp" becomes
        // "view/home/a.cpp".
        const QString source = path.mid(root.size() + 1);
        QTextStream in(&file);
        for (int number = 1; !in.atEnd(); ++number) {
            const QString text = in.readLine();
            // At most one include is taken per line.
            if (const QRegularExpressionMatch m = include.match(text); m.hasMatch())
                names.append({source, number, Naming::include, m.captured(1)});
            for (auto it = resource.globalMatch(text); it.hasNext();)
                names.append({source, number, Naming::resource, it.next().captured(1)});
        }
    }
    return names;
}

const QList<Named> &treeNames()
{
    // Scanned once, on first use, and shared by every test in the run.
    static const QList<Named> names = namesInTree();
    return names;
}

class Layering : public testing::TestWithParam<Rule> {};

TEST_P(Layering, HoldsForEverySourceOfTheApplication)
{
    const Rule &rule = GetParam();
    QStringList offending;
    for (const Named &named : treeNames()) {
        // A name is judged only by the rules of its own kind.
        if (named.naming == rule.naming && rule.breaks(placeOf(named.source), named.name))
            offending.append(QStringLiteral("app/%1:%2: %3").arg(named.source).arg(named.line).arg(named.name));
    }
    // All offenders are reported together, one "app/file:line: name" per line.
    EXPECT_TRUE(offending.isEmpty()) << offending.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(App, Layering, testing::ValuesIn(rules),
                         [](const auto &info) { return std::string(info.param.name); });

// The scan reads the tree: the shell includes the pages it builds, and the
// pages include the kit.
TEST(LayeringScan, SeesTheIncludesOfTheTree)
{
    // Both flags must be set, so a scan that read nothing, or read from the wrong root, fails here
    // and cannot let the rules pass empty.
    bool shellBuildsHome = false;
    bool homeUsesKit = false;
    for (const Named &named : treeNames()) {
        shellBuildsHome |= named.source == QLatin1String("view/main/page_factory.cpp")
            && named.name == QLatin1String("view/home/desktop_home.h");
        homeUsesKit |= named.source == QLatin1String("view/home/desktop_home.cpp")
            && named.name.startsWith(QLatin1String("widgets/"));
    }
    EXPECT_TRUE(shellBuildsHome);
    EXPECT_TRUE(homeUsesKit);
}

struct Case {
    const char *name;
    const char *rule;
    const char *source;
    const char *named;
    // The result the rule must give for this source and name.
    bool breaks;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

class LayeringRule : public testing::TestWithParam<Case> {};

TEST_P(LayeringRule, TellsWhatBreaksIt)
{
    const Case &c = GetParam();
    const Rule *rule = nullptr;
    // Looks the rule up by its name. A misspelt rule name fails at the ASSERT instead of testing
    // nothing.
    for (const Rule &candidate : rules) {
        if (QLatin1String(candidate.name) == QLatin1String(c.rule))
            rule = &candidate;
    }
    ASSERT_NE(rule, nullptr) << c.rule;
    EXPECT_EQ(rule->breaks(placeOf(QString::fromLatin1(c.source)), QString::fromLatin1(c.named)), c.breaks);
}

// The sub-folder cases show that a file deeper in a page folder still belongs to that page.
// includeClimbsInside shows that "/.." is refused even after an ordinary prefix.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayeringRule,
    testing::Values(
        Case{"pageIncludesAnotherPage", "APageIncludesNoOtherPage", "view/details/a.cpp", "view/home/b.h", true},
        Case{"pageSubFolderIncludesAnotherPage", "APageIncludesNoOtherPage", "view/details/kit/a.cpp", "view/sync/b.h", true},
        Case{"pageIncludesTheShell", "APageIncludesNoOtherPage", "view/settings/a.cpp", "view/main/b.h", true},
        Case{"pageIncludesItsOwnFolder", "APageIncludesNoOtherPage", "view/details/a.cpp", "view/details/kit/b.h", false},
        Case{"pageIncludesTheKit", "APageIncludesNoOtherPage", "view/details/a.cpp", "widgets/records/b.h", false},
        Case{"pageOpensTheTasksPanel", "APageIncludesNoOtherPage", "view/local/a.cpp", "view/tasks/tasks_panel_dialog.h", false},
        Case{"pageTakesAPartOfTheTasksPanel", "APageIncludesNoOtherPage", "view/local/a.cpp", "view/tasks/task_item_widget.h", true},
        Case{"shellIncludesAPage", "APageIncludesNoOtherPage", "view/main/a.cpp", "view/home/b.h", false},
        Case{"engineIncludesAPage", "TheEngineIncludesNoScreen", "controller/a.cpp", "view/home/b.h", true},
        Case{"engineIncludesTheKit", "TheEngineIncludesNoScreen", "wifi_sync/a.cpp", "widgets/b.h", true},
        Case{"engineIncludesTheFramework", "TheEngineIncludesNoScreen", "services/a.cpp", "framework/b.h", false},
        Case{"kitIncludesAPage", "TheKitIncludesNoPage", "widgets/records/a.cpp", "view/excel/b.h", true},
        Case{"kitIncludesTheEngine", "TheKitIncludesNoPage", "widgets/a.cpp", "controller/b.h", false},
        Case{"includeClimbsOut", "IncludesNameNoFolderAbove", "view/home/a.cpp", "../details/b.h", true},
        Case{"includeClimbsInside", "IncludesNameNoFolderAbove", "view/home/a.cpp", "view/home/../details/b.h", true},
        Case{"pageDrawsAnotherPagesIcon", "APageDrawsNoOtherPagesResources", "view/details/a.cpp", "view/local/icons/x.svg", true},
        Case{"pageDrawsItsOwnIcon", "APageDrawsNoOtherPagesResources", "view/details/a.cpp", "view/details/icons/x.svg", false},
        Case{"pageDrawsTheKitsIcon", "APageDrawsNoOtherPagesResources", "view/details/a.cpp", "widgets/icons/x.svg", false},
        Case{"kitDrawsAPagesIcon", "APageDrawsNoOtherPagesResources", "widgets/a.cpp", "view/local/icons/x.svg", true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
