/*
 * Resolves and opens program names against two temporary folders: one stands for the installation,
 * the other becomes the process's current folder and holds scripts that must not run. A planted
 * script leaves a marker file when it runs, so a wrong start shows up on disk. The current folder
 * belongs to the whole process, so it is saved first and put back last.
 */
#include "tests/updater/ArchiveFixtures.h"
#include "updater/ProgramLauncher.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The current folder is the archive's after extraction (often /tmp), where
// anyone may have put a program of that name: it is never searched.
TEST(ResolveProgram, LooksInTheInstallationThenPathNeverInTheCurrentFolder)
{
    QTemporaryDir install, current;
    ASSERT_TRUE(install.isValid() && current.isValid());
    const QString marker = current.filePath(QStringLiteral("planted-ran"));
    const QByteArray script = "#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\n";
    WriteTree(current.path(), {{QStringLiteral("planted"), script}, {QStringLiteral("bin/planted"), script}});
    for (const char* name : {"planted", "bin/planted"})
        QFile::setPermissions(current.filePath(QString::fromLatin1(name)),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(current.path());
    WriteTree(install.path(), {{QStringLiteral("bin/app"), "#!/bin/sh\n"}, {QStringLiteral("readme.txt"), "doc"}});
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));

    struct TCase {
        QString Program, Expected;
    };
    // A name found nowhere comes back unchanged and an empty one stays empty, so the caller gets
    // no separate sign of failure. An absolute path is returned as given.
    const std::vector<TCase> cases = {
        {QStringLiteral("bin/app"), install.filePath(QStringLiteral("bin/app"))},
        {QStringLiteral("./readme.txt"), install.filePath(QStringLiteral("readme.txt"))},
        {QStringLiteral("/opt/elsewhere/tool"), QStringLiteral("/opt/elsewhere/tool")},
        {QStringLiteral("sh"), sh},
        {QStringLiteral("no-such-program-here"), QStringLiteral("no-such-program-here")},
        {QStringLiteral("planted"), QStringLiteral("planted")},
        {QStringLiteral("bin/planted"), QStringLiteral("bin/planted")},
        {QString(), QString()},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ResolveProgram(c.Program, install.path()), c.Expected) << c.Program.toStdString();

    // Nothing found is opened from the current folder either.
    for (const char* name : {"planted", "bin/planted"})
        EXPECT_FALSE(OpenProgramOrDocument(QString::fromLatin1(name), install.path())) << name;
    // A script started by mistake would run as a process of its own; the pause gives it time to
    // leave its marker before the check.
    QThread::msleep(300);
    EXPECT_FALSE(QFileInfo::exists(marker));
    QDir::setCurrent(oldCurrent);
}

}  // namespace
