/*
 * Checks two file operations on throw-away LocalTree folders. deleteLocalEntries removes each path
 * given, deleting links as links rather than following them, goes on past entries it cannot
 * remove, and returns those entries. localCopyGuard::ontoThemselves returns the sources that
 * already sit in the destination folder, comparing locations through links and ignoring a trailing
 * slash. refusalText turns such a list into the message shown to the user.
 */
#include "localpages/local_tree.h"
#include "support/qstring_printer.h"
#include "view/local/local_copy_guard.h"
#include "view/local/local_entry_deletion.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// QFileInfo::exists follows links and reports a dangling link as missing; isSymLink also catches
// the link itself.
bool exists(const QString &path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

TEST(LocalEntryDeletion, ALinkGoesAsItselfAndItsTargetSurvives)
{
    LocalTree tree;
    LocalTree outside;
    const QString canary = outside.file(QStringLiteral("canary/keep me.pdf"), "precious");
    const QString canaryFile = outside.file(QStringLiteral("single.pdf"), "also precious");
    // Both links point into the outside tree, so deleting them must leave the canary files
    // untouched.
    const QString linkedFolder = tree.link(QStringLiteral("record/linked"), outside.path(QStringLiteral("canary")));
    const QString linkedFile = tree.link(QStringLiteral("record/files/linked.pdf"), canaryFile);
    // A folder holding a link into the outside tree.
    const QString holder = tree.folder(QStringLiteral("record/holder"));
    // Deleting holder must remove this inner link without descending into the folder it points to.
    tree.link(QStringLiteral("record/holder/inner"), outside.path(QStringLiteral("canary")));
    tree.file(QStringLiteral("record/holder/own.pdf"));

    // An empty result means every entry given was removed.
    EXPECT_TRUE(deleteLocalEntries({linkedFolder, linkedFile, holder}).isEmpty());
    EXPECT_FALSE(exists(linkedFolder));
    EXPECT_FALSE(exists(linkedFile));
    EXPECT_FALSE(exists(holder));
    EXPECT_TRUE(QFileInfo::exists(canary));
    EXPECT_TRUE(QFileInfo::exists(canaryFile));
}

TEST(LocalEntryDeletion, GoesOnPastWhatCannotBeDeletedAndNamesIt)
{
    LocalTree tree;
    const QString stuck = tree.folder(QStringLiteral("record/stuck"));
    tree.file(QStringLiteral("record/stuck/locked.pdf"));
    tree.file(QStringLiteral("record/stuck/loose.pdf"));
    const QString lockedFile = tree.file(QStringLiteral("record/locked file.pdf"));
    const QString free = tree.folder(QStringLiteral("record/free"));
    // Some file systems cannot lock a file; the test is skipped there rather than failing.
    if (!tree.lock(QStringLiteral("record/stuck/locked.pdf")) || !tree.lock(QStringLiteral("record/locked file.pdf")))
        GTEST_SKIP() << "this file system cannot make a file undeletable";

    // Only entries that stay are named. A path that never existed is not reported. stuck is named
    // even though loose.pdf inside it was removed, so deletion inside a folder goes as far as it
    // can.
    EXPECT_EQ(deleteLocalEntries({stuck, lockedFile, free, tree.path(QStringLiteral("record/gone already"))}),
              (QStringList{stuck, lockedFile}));
    EXPECT_FALSE(exists(free));
    EXPECT_TRUE(exists(tree.path(QStringLiteral("record/stuck/locked.pdf"))));
    EXPECT_FALSE(exists(tree.path(QStringLiteral("record/stuck/loose.pdf"))));
}

TEST(LocalCopyGuard, RefusesOnlyCopiesOntoTheirOwnSource)
{
    LocalTree tree;
    const QString folder = tree.folder(QStringLiteral("record/Labs"));
    const QString report = tree.file(QStringLiteral("record/Labs/report.pdf"));
    const QString other = tree.file(QStringLiteral("elsewhere/report.pdf"));
    const QString sub = tree.folder(QStringLiteral("record/Labs/2024"));
    // The same folder reached through a link; the guard must still see copying into it as copying
    // onto the source.
    const QString spelledOtherwise = tree.link(QStringLiteral("via"), folder);

    struct Case {
        const char *name;
        QStringList sources;
        QString destination;
        QStringList refused;
    };
    // A file copied into its own folder is refused, as is a sub-folder copied into its parent. The
    // same folder is matched through a link or with a trailing slash. A file of the same name from
    // elsewhere, or a copy into another folder, passes.
    const Case cases[] = {
        {"fileIntoItsFolder", {report}, folder, {report}},
        {"folderIntoItsParent", {sub}, folder, {sub}},
        {"sameFolderThroughALink", {report, other}, spelledOtherwise, {report}},
        {"sameNameFromElsewhere", {other}, folder, {}},
        {"intoAnotherFolder", {report, sub}, tree.folder(QStringLiteral("out")), {}},
        {"trailingSlash", {report}, folder + QLatin1Char('/'), {report}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(localCopyGuard::ontoThemselves(c.sources, c.destination), c.refused);
    }
    // One refused item is named by its file name in quotes; two or more are given only as a count.
    EXPECT_EQ(localCopyGuard::refusalText({report}), QStringLiteral("\"report.pdf\" is already in that folder"));
    EXPECT_EQ(localCopyGuard::refusalText({report, sub}), QStringLiteral("2 items are already in that folder"));
}

} // namespace
