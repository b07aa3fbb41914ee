/*
 * Feeds literal argument lists to ParseArguments, which turns a flat run of keys and values into a
 * TUpdaterArgs, and lets ResolveAgainst rewrite such a struct in place against a start folder. The
 * parsing rules sit in one table run by one loop; the second test checks which fields change and
 * which stay as given.
 */
#include "UpdaterArgs.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

struct TCase {
    const char* What;
    QStringList Args;
    QString Wait, Exec, Path;
    QStringList Zips;
};

TEST(ParseArguments, ReadsKeyValuePairs)
{
    const QString s = QStringLiteral("Головне вікно");
    // Characters 2 to 5 of a key decide: "/waiting" gives "wait" and matches, while "/zipfile"
    // gives "zipf", which is not "zip".
    const std::vector<TCase> cases = {
        {"typical call",
         {"/wait", s, "/zip", "u.zip", "/path", "/opt/app", "/exec", "app"},
         s,
         "app",
         "/opt/app",
         {"u.zip"}},
        {"any first character, case ignored",
         {"-WAIT", "a", "xExEc", "b", "+Path", "c", "1zIp", "d"},
         "a",
         "b",
         "c",
         {"d"}},
        {"only characters 2 to 5 count", {"/waiting", "a", "/execute", "b", "/pathname", "c"}, "a", "b", "c", {}},
        {"longer key selects nothing", {"/zipfile", "a", "/zi", "b", "/ex", "c"}, "", "", "", {}},
        {"no leading character selects nothing", {"exec", "a", "wait", "b"}, "", "", "", {}},
        {"later pairs override", {"/wait", "a", "/wait", "b", "/exec", "c", "/exec", "d"}, "b", "d", "", {}},
        {"zip repeats in order",
         {"/zip", "1.zip", "/zip", "2.zip", "/zip", "1.zip"},
         "",
         "",
         "",
         {"1.zip", "2.zip", "1.zip"}},
        {"odd count: last ignored", {"/exec", "a", "/wait"}, "", "a", "", {}},
        {"values may look like keys", {"/wait", "/zip", "/zip", "/wait"}, "/zip", "", "", {"/wait"}},
        {"unknown pair skipped, pairing kept", {"/foo", "/wait", "/wait", "t"}, "t", "", "", {}},
        {"empty arguments", {"", "x", "/wait", ""}, "", "", "", {}},
        {"nothing", {}, "", "", "", {}},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and What tells which
    // row failed.
    for (const TCase& c : cases) {
        const TUpdaterArgs a = ParseArguments(c.Args);
        EXPECT_EQ(a.WaitTitle, c.Wait) << c.What;
        EXPECT_EQ(a.ExecProgram, c.Exec) << c.What;
        EXPECT_EQ(a.InstallPath, c.Path) << c.What;
        EXPECT_EQ(a.ZipFiles, c.Zips) << c.What;
    }
}

TEST(ResolveAgainst, MakesArchivesAndFolderAbsoluteLeavesTheRest)
{
    TUpdaterArgs a;
    a.WaitTitle = QStringLiteral("t");
    a.ExecProgram = QStringLiteral("bin/app");
    a.InstallPath = QStringLiteral("../app");
    // The null string at the end compares equal to "" below: an empty entry must not turn into the
    // start folder.
    a.ZipFiles = {QStringLiteral("u.zip"), QStringLiteral("sub/v.zip"), QStringLiteral("/abs/w.zip"), QString()};

    ResolveAgainst(a, QStringLiteral("/start/here"));

    // The ".." cancels "here", so the path is normalised and not merely joined.
    EXPECT_EQ(a.InstallPath, QStringLiteral("/start/app"));
    EXPECT_EQ(a.ZipFiles, (QStringList{"/start/here/u.zip", "/start/here/sub/v.zip", "/abs/w.zip", ""}));
    EXPECT_EQ(a.ExecProgram, QStringLiteral("bin/app"));  // found later, against the installation
    EXPECT_EQ(a.WaitTitle, QStringLiteral("t"));

    TUpdaterArgs none;
    ResolveAgainst(none, QStringLiteral("/start"));
    EXPECT_TRUE(none.InstallPath.isEmpty());  // "no path" stays distinguishable
}

}  // namespace
