/*
 * Tests pathText helpers against a real temporary tree that contains symbolic links. resolvesBelow
 * decides whether a path lies under a root once links in both are followed, counting the root
 * itself only when asked. resolvedPath resolves the existing part of a path and keeps any missing
 * rest as written, returning an empty string when that existing part cannot be resolved. shown
 * writes characters that would break or hide a line as escapes. Each test gets a fresh tree from
 * the LinkedTree fixture.
 */
#include "utils/path_text.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using pathText::RootItself;

// The root a/b with a folder in it, a sibling whose name starts with the
// root's, a folder outside, and links leading out, in, back and nowhere.
class LinkedTree : public ::testing::Test {
protected:
    // Folders are made first, then links. The link targets "gone" and "a/b/loop" are never created
    // as folders, so one link dangles and the other points at itself.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char *folder : {"a/b/sub", "a/bc", "outside"})
            ASSERT_TRUE(QDir().mkpath(path(folder)));
        // Each pair is target then link, both relative to the temporary directory.
        const std::pair<const char *, const char *> links[] = {
            {"outside", "a/b/out"},  {"a/b/sub", "a/b/inner"}, {"a/b", "a/b/self"},   {"a/b", "outside/back"},
            {"gone", "a/b/dangling"}, {"a/b/loop", "a/b/loop"}, {"a/b", "root-link"},
        };
        for (const auto &[target, link] : links)
            ASSERT_TRUE(QFile::link(path(target), path(link))) << link;
    }

    QString path(const char *relative) const { return dir.filePath(QString::fromUtf8(relative)); }

    QTemporaryDir dir;
};

// One row: a path, a root, whether the root itself counts, and the expected answer.
struct BelowCase {
    const char *name;
    const char *path;
    const char *root;
    RootItself rootItself;
    bool below;
};

void PrintTo(const BelowCase &c, std::ostream *out)
{
    *out << c.name;
}

// Mixes the fixture with the parameter interface, so each row runs on a freshly built tree.
class ResolvesBelow : public LinkedTree, public ::testing::WithParamInterface<BelowCase> {};

TEST_P(ResolvesBelow, FollowsTheLinksOfPathAndRoot)
{
    const BelowCase &c = GetParam();
    EXPECT_EQ(pathText::resolvesBelow(path(c.path), path(c.root), c.rootItself), c.below);
}

// "a/bc" shares its first characters with "a/b" yet is not below it. "outside/back" links to a/b,
// so outside/back/sub resolves to a/b/sub, which is below. For "MissingRoot", a/new does not exist
// but a does, so both sides resolve and the answer is true. Paths through a dangling or circular
// link are never below.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolvesBelow,
    ::testing::Values(BelowCase{"Inside", "a/b/sub", "a/b", RootItself::excluded, true},
                      BelowCase{"MissingLeaf", "a/b/sub/new/x.pdf", "a/b", RootItself::excluded, true},
                      BelowCase{"RootItselfExcluded", "a/b", "a/b", RootItself::excluded, false},
                      BelowCase{"RootItselfIncluded", "a/b", "a/b", RootItself::included, true},
                      BelowCase{"RootWithTrailingSlashAndDots", "a/b/./sub/", "a/b/", RootItself::excluded, true},
                      BelowCase{"SiblingWithTheRootAsPrefix", "a/bc", "a/b", RootItself::included, false},
                      BelowCase{"BelowTheSibling", "a/bc/x", "a/b", RootItself::included, false},
                      BelowCase{"ClimbsOut", "a/b/../bc/x", "a/b", RootItself::included, false},
                      BelowCase{"LinkOut", "a/b/out", "a/b", RootItself::excluded, false},
                      BelowCase{"MissingLeafBelowALinkOut", "a/b/out/new/x.pdf", "a/b", RootItself::excluded, false},
                      BelowCase{"LinkInside", "a/b/inner/x.pdf", "a/b", RootItself::excluded, true},
                      BelowCase{"LinkToTheRootExcluded", "a/b/self", "a/b", RootItself::excluded, false},
                      BelowCase{"LinkToTheRootIncluded", "a/b/self", "a/b", RootItself::included, true},
                      BelowCase{"OutsideThroughALinkIn", "outside/back/sub", "a/b", RootItself::excluded, true},
                      BelowCase{"DanglingLink", "a/b/dangling", "a/b", RootItself::included, false},
                      BelowCase{"BelowADanglingLink", "a/b/dangling/x.pdf", "a/b", RootItself::included, false},
                      BelowCase{"LinkInACircle", "a/b/loop/x.pdf", "a/b", RootItself::included, false},
                      BelowCase{"RootIsALink", "a/b/sub", "root-link", RootItself::excluded, true},
                      BelowCase{"MissingRoot", "a/new/x.pdf", "a/new", RootItself::excluded, true},
                      BelowCase{"RootBelowADanglingLink", "a/b/dangling/x/y", "a/b/dangling/x", RootItself::excluded,
                                false}),
    [](const auto &info) { return std::string(info.param.name); });

// A root whose place cannot be told has nothing below it, not even paths
// that resolve well.
struct UnresolvedRootCase {
    const char *name;
    const char *root;
};

void PrintTo(const UnresolvedRootCase &c, std::ostream *out)
{
    *out << c.name;
}

class UnresolvedRoot : public LinkedTree, public ::testing::WithParamInterface<UnresolvedRootCase> {};

TEST_P(UnresolvedRoot, HasNothingBelowIt)
{
    const QString root = path(GetParam().root);
    // Confirms the row's root really cannot be resolved before testing what lies below it.
    ASSERT_EQ(pathText::resolvedPath(root), QString());
    // The list mixes the root's own child with paths that resolve well, so an empty resolved root
    // cannot count as being above them.
    const QStringList paths = {root + "/x.pdf",           path("a/b"),     path("a/b/sub"),
                               path("a/b/sub/new/x.pdf"), path("outside"), path("a/new/x.pdf")};
    for (const QString &below : paths) {
        // Both modes must answer false, including when the root itself is included.
        for (const RootItself rootItself : {RootItself::excluded, RootItself::included}) {
            SCOPED_TRACE(below.toStdString() + (rootItself == RootItself::included ? ", root included" : ""));
            EXPECT_FALSE(pathText::resolvesBelow(below, root, rootItself));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UnresolvedRoot,
                         ::testing::Values(UnresolvedRootCase{"DanglingLink", "a/b/dangling"},
                                           UnresolvedRootCase{"LinkInACircle", "a/b/loop"},
                                           UnresolvedRootCase{"MissingFolderBelowADanglingLink", "a/b/dangling/x"},
                                           UnresolvedRootCase{"MissingFolderBelowALinkInACircle", "a/b/loop/x"}),
                         [](const auto &info) { return std::string(info.param.name); });

using ResolvedPath = LinkedTree;

TEST_F(ResolvedPath, FollowsTheExistingPartAndKeepsTheRestAsWritten)
{
    // canonicalFilePath follows links and needs the path to exist, which makes it the expected
    // base.
    const QString root = QFileInfo(path("a/b")).canonicalFilePath();
    // root-link leads to a/b and inner to a/b/sub. The "." is dropped, and new/.. cancels out even
    // though new does not exist, which gives a/b/sub/x.pdf.
    EXPECT_EQ(pathText::resolvedPath(path("root-link/inner/./new/../x.pdf")), root + QStringLiteral("/sub/x.pdf"));
    // out leads to outside, and the missing new is appended as written.
    EXPECT_EQ(pathText::resolvedPath(path("a/b/out/new")), QFileInfo(path("outside")).canonicalFilePath() + "/new");
    // A dangling link in the existing part gives an empty string.
    EXPECT_EQ(pathText::resolvedPath(path("a/b/dangling/x")), QString());
    // The filesystem root resolves to itself.
    EXPECT_EQ(pathText::resolvedPath(QStringLiteral("/")), QStringLiteral("/"));
}

// A name from outside stays on one line in a message and shows what it
// holds; everything else, other scripts and emoji included, reads as typed.
TEST(PathTextShown, WritesEveryCharacterThatBreaksOrHidesTheLineAsAnEscape)
{
    const struct {
        const char16_t *name;
        const char *shown;
    } cases[] = {
        {u"scan 2024.pdf", "scan 2024.pdf"},
        {u"line\nbreak.pdf", "line\\nbreak.pdf"},
        {u"a\r\nb\tc", "a\\r\\nb\\tc"},
        {u"\x1b[2Jclear.pdf", "\\x1b[2Jclear.pdf"},
        {u"nul\x01\x7f", "nul\\x01\\x7f"},
        {u"next\u0085line", "next\\x85line"},
        {u"line\u2028separator\u2029paragraph", "line\\u2028separator\\u2029paragraph"},
        {u"Röntgen 😀 снимок.pdf", "Röntgen 😀 снимок.pdf"},
        {u"back\\slash", "back\\slash"},
    };
    for (const auto &c : cases) {
        // The rows are UTF-16 literals, so non-Latin names and emoji reach shown unchanged.
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(pathText::shown(name).toStdString(), c.shown);
    }
}

} // namespace
