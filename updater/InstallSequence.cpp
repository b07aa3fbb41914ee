#include "InstallSequence.h"

#include "UpdaterTexts.h"
#include "ZipExtract.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A long list of failures is cut short: the box must still fit the screen.
constexpr std::size_t MaxListedErrors = 20;

QString ArchiveErrorsText(const QString& archive, const std::vector<TExtractError>& errors)
{
  QString text = QStringLiteral("Помилка розпакування архіву %1").arg(QDir::toNativeSeparators(archive));
  for (std::size_t i = 0; i < errors.size() && i < MaxListedErrors; ++i) {
    const TExtractError& e = errors[i];
    text += QStringLiteral("\r\n");
    text += e.Entry.isEmpty() ? e.Reason : e.Entry + QStringLiteral(": ") + e.Reason;
  }
  if (errors.size() > MaxListedErrors)
    text += QStringLiteral("\r\n… (ще %1)").arg(errors.size() - MaxListedErrors);
  return text;
}

} // namespace

void RunInstall(const TUpdaterArgs& args, TUpdaterHost& host)
{
  if (args.WaitTitle.isEmpty()) {
    host.CloseWindow();
    return;
  }

  int n = 0;
  while (host.WindowExists(args.WaitTitle) && n < WaitPauses) {
    host.ProcessMessages();
    host.Pause(WaitPauseMs);
    ++n;
  }

  if (n >= WaitPauses)
    host.ShowMessage(UpdaterTexts::TimedOut(args.WaitTitle));
  else if (!args.ZipFiles.isEmpty())
    ExtractArchives(args, host);
  // The window has gone and there is nothing to install: a quiet success.
  host.CloseWindow();
}

void ExtractArchives(const TUpdaterArgs& args, TUpdaterHost& host)
{
  if (args.ZipFiles.isEmpty()) return;

  const QString& first = args.ZipFiles.front();
  const QString folder = first.isEmpty() ? QString() : QFileInfo(first).path();
  if (folder.isEmpty() || !QDir::setCurrent(folder)) {
    host.ShowError(QStringLiteral("I/O error 3: не вдалося перейти до папки \"%1\"")
                       .arg(QDir::toNativeSeparators(folder)));
    return;
  }

  for (const QString& archive : args.ZipFiles) {
    const std::vector<TExtractError> errors = ExtractArchive(
        archive, args.InstallPath,
        [&host](TProgressKind kind, qint64 size) {
          host.Progress(kind, size);
          host.ProcessMessages();
        });
    if (!errors.empty()) host.ShowError(ArchiveErrorsText(archive, errors));
  }
}

void OpenAtExit(const TUpdaterArgs& args, TUpdaterHost& host)
{
  if (args.ExecProgram.isEmpty()) return;
  host.Pause(WaitPauseMs);
  host.OpenProgram(args.ExecProgram, args.InstallPath);
}
