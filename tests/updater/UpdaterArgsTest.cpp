/*
 * Checks how the updater's command line turns into settings, in the two steps the code takes.
 * ParseArguments reads the arguments as key and value pairs and fills a TUpdaterArgs;
 * ResolveAgainst then changes that object in place, making archive and installation paths absolute
 * from a given start folder. Most cases use made-up paths that need not exist; the last one builds
 * a real symbolic link, because its result depends on where the link points.
 */
#include "updater/UpdaterArgs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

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
    // A key is matched by its second to fifth characters, whatever the first one is: "/waiting"
    // gives "wait" and matches, "1zIp" gives "zip" and matches, while "/zipfile" gives "zipf" and
    // "exec" gives "xec", which match nothing. Pairs are formed by position alone, so a value that
    // looks like a key stays a value and an unknown key still uses up its value.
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
    for (const TCase& c : cases) {
        const TUpdaterArgs a = ParseArguments(c.Args);
        EXPECT_EQ(a.WaitTitle, c.Wait) << c.What;
        EXPECT_EQ(a.ExecProgram, c.Exec) << c.What;
        EXPECT_EQ(a.InstallPath, c.Path) << c.What;
        EXPECT_EQ(a.ZipFiles, c.Zips) << c.What;
    }
}

TEST(ResolveAgainst, MakesArchivesAbsoluteLeavesTheRest)
{
    TUpdaterArgs a;
    a.WaitTitle = QStringLiteral("t");
    a.ExecProgram = QStringLiteral("bin/app");
    // The empty name has to stay empty; joined to the start folder it would turn into the path of
    // a folder.
    a.ZipFiles = {QStringLiteral("u.zip"), QStringLiteral("sub/v.zip"), QStringLiteral("/abs/w.zip"), QString()};

    ResolveAgainst(a, QStringLiteral("/start/here"));

    EXPECT_EQ(a.ZipFiles, (QStringList{"/start/here/u.zip", "/start/here/sub/v.zip", "/abs/w.zip", ""}));
    EXPECT_EQ(a.ExecProgram, QStringLiteral("bin/app"));  // found later, against the installation
    EXPECT_EQ(a.WaitTitle, QStringLiteral("t"));
}

// A relative "path" is taken from the first archive's folder, where the
// updater goes before it extracts; from the start folder only when there is
// no archive to go to.
TEST(ResolveAgainst, ARelativePathStartsFromTheFirstArchivesFolder)
{
    struct TCase {
        const char* What;
        QString Path;
        QStringList Zips;
        QString Expected;
    };
    // The archive is made absolute first, then its folder is the base: "sub/u.zip" lies in
    // /start/here/sub, so "../app" gives /start/here/app. Only the first archive counts: when it
    // is empty the start folder is used, even though the second one names /dl.
    const std::vector<TCase> cases = {
        {"up from the archive", "../app", {"/dl/new/u.zip", "/other/v.zip"}, "/dl/app"},
        {"below the archive", "app", {"/dl/u.zip"}, "/dl/app"},
        {"bare archive name", "app", {"u.zip"}, "/start/here/app"},
        {"archive below the start", "../app", {"sub/u.zip"}, "/start/here/app"},
        {"no archive", "../app", {}, "/start/app"},
        {"empty first archive", "app", {"", "/dl/v.zip"}, "/start/here/app"},
        {"absolute", "/opt/app", {"/dl/u.zip"}, "/opt/app"},
        {"no path stays distinguishable", "", {"/dl/u.zip"}, ""},
    };
    for (const TCase& c : cases) {
        TUpdaterArgs a;
        a.InstallPath = c.Path;
        a.ZipFiles = c.Zips;
        ResolveAgainst(a, QStringLiteral("/start/here"));
        EXPECT_EQ(a.InstallPath, c.Expected) << c.What;
    }

    // Reached through a link, ".." leads up from where the link points, as
    // it does once the updater is in that folder.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(QDir().mkpath(tmp.filePath(QStringLiteral("real/downloads"))));
    ASSERT_TRUE(QFile::link(tmp.filePath(QStringLiteral("real/downloads")), tmp.filePath(QStringLiteral("dl"))));
    TUpdaterArgs linked;
    linked.InstallPath = QStringLiteral("../app");
    linked.ZipFiles = {tmp.filePath(QStringLiteral("dl/u.zip"))};
    ResolveAgainst(linked, QStringLiteral("/start"));
    // The link dl points to real/downloads, so ".." leads to real and the result is real/app.
    // Working on the text alone would give app beside dl. The expected path is canonical too,
    // since the temporary folder may itself be reached through a link.
    EXPECT_EQ(linked.InstallPath, QFileInfo(tmp.filePath(QStringLiteral("real"))).canonicalFilePath() + "/app");
}

}  // namespace
