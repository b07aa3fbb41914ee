#include "ArchiveFixtures.h"
#include "ProgramLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ResolveProgram, LooksInTheInstallationThenTheCurrentFolderThenPath)
{
  QTemporaryDir install;
  ASSERT_TRUE(install.isValid());
  WriteTree(install.path(), {{QStringLiteral("bin/app"), "#!/bin/sh\n"}, {QStringLiteral("readme.txt"), "doc"}});
  const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));

  struct TCase {
    QString Program, Expected;
  };
  const std::vector<TCase> cases = {
      {QStringLiteral("bin/app"), install.filePath(QStringLiteral("bin/app"))},
      {QStringLiteral("./readme.txt"), install.filePath(QStringLiteral("readme.txt"))},
      {QStringLiteral("/opt/elsewhere/tool"), QStringLiteral("/opt/elsewhere/tool")},
      {QStringLiteral("sh"), sh},
      {QStringLiteral("no-such-program-here"), QStringLiteral("no-such-program-here")},
      {QString(), QString()},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ResolveProgram(c.Program, install.path()), c.Expected) << c.Program.toStdString();
}

} // namespace
