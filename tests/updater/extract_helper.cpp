// A child process for the kill test: extracts ARCHIVE under DIR as the
// updater does, and nothing else.
#include "ZipExtract.h"

#include <QString>

int main(int argc, char** argv)
{
  if (argc != 3) return 2;
  const auto errors = ExtractArchive(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                     [](TProgressKind, qint64) {});
  return errors.empty() ? 0 : 1;
}
