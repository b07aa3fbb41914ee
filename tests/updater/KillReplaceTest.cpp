// The updater replacing a file of the installation, killed at moments spread
// over the extraction: the file is always the old one or the new one, no
// temporary file is left beside it once the next run has gone through.
#include "ArchiveFixtures.h"
#include "KillMoments.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

TEST(KillReplace, ExtractionKilledAnywhereLeavesOldOrNewFile)
{
  if (!HavePython()) GTEST_SKIP() << "python3 is needed to write the archive";
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const QString src = work.filePath("src");
  const QString install = work.filePath("install");
  const QString archive = work.filePath("update.zip");
  const QByteArray oldBytes = NoiseBytes(20'000'000, 1);
  const QByteArray newBytes = NoiseBytes(24'000'000, 2);
  WriteTree(src, {{QStringLiteral("data/big.bin"), newBytes}});
  ASSERT_TRUE(RunPython(QStringLiteral(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    z.write(sys.argv[1] + '/data/big.bin', 'data/big.bin')
)"), {src, archive}));

  const QMap<QString, QByteArray> before = {{QStringLiteral("data/big.bin"), oldBytes}};
  const std::vector<std::string> argv = {EXTRACT_HELPER_PATH, archive.toStdString(), install.toStdString()};
  WriteTree(install, before);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RunAndKill(argv, std::chrono::microseconds(-1)).ExitCode, 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_EQ(ReadBytes(install + "/data/big.bin"), newBytes);

  int killed = 0;
  int leftTemporaries = 0;
  const QRegularExpression temporary(QStringLiteral("^data/\\.big\\.bin\\.saving-[A-Za-z0-9]{6}$"));
  for (const std::chrono::microseconds moment : SpreadMoments(whole, 25)) {
    WriteTree(install, before);
    killed += RunAndKill(argv, moment).Killed ? 1 : 0;
    QMap<QString, QByteArray> now = ReadTree(install);
    // A kill between naming the finished temporary file and renaming it over
    // the target may leave it; the next run removes it.
    for (const QString& name : now.keys()) {
      if (temporary.match(name).hasMatch()) {
        now.remove(name);
        ++leftTemporaries;
      }
    }
    ASSERT_EQ(now.keys(), QStringList{QStringLiteral("data/big.bin")})
        << "killed after " << moment.count() << " us: a file was left beside the target";
    const QByteArray& bytes = now.first();
    EXPECT_TRUE(bytes == oldBytes || bytes == newBytes)
        << "killed after " << moment.count() << " us: " << bytes.size() << " bytes, neither file";
  }
  EXPECT_GE(killed, 8) << "a good share of the moments should fall inside the run (later runs may be faster)";
  ::testing::Test::RecordProperty("left_temporaries", leftTemporaries);

  WriteTree(install, before);
  EXPECT_EQ(RunAndKill(argv, std::chrono::microseconds(-1)).ExitCode, 0);
  EXPECT_EQ(ReadTree(install).keys(), QStringList{QStringLiteral("data/big.bin")});
  EXPECT_EQ(ReadBytes(install + "/data/big.bin"), newBytes);
}
