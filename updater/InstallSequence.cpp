/*
 * Leads the update from waiting to reporting, and reaches the window and the user only through
 * TUpdaterHost. RunInstall waits, then calls ExtractArchives, which shows the errors itself and
 * returns a bool that becomes the exit status. OpenAtExit is a separate step that takes no account
 * of that status.
 */
#include "updater/InstallSequence.h"

#include "updater/UpdaterTexts.h"
#include "updater/ZipExtract.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// A long list of failures is cut short: the box must still fit the screen.
constexpr std::size_t MaxListedErrors = 20;

// Every box about a failed update ends so: the user should not have to
// guess what state the program is in.
QString NotInstalled()
{
    return QStringLiteral("\r\nОновлення не встановлено, папку інсталяції залишено без змін.");
}

QString ArchiveErrorsText(const QString& archive, const std::vector<TExtractError>& errors)
{
    QString text = QStringLiteral("Помилка розпакування архіву %1").arg(QDir::toNativeSeparators(archive));
    // With 23 errors, 20 are listed and the closing line says 3 more.
    for (std::size_t i = 0; i < errors.size() && i < MaxListedErrors; ++i) {
        const TExtractError& e = errors[i];
        text += QStringLiteral("\r\n");
        text += e.Entry.isEmpty() ? e.Reason : e.Entry + QStringLiteral(": ") + e.Reason;
    }
    if (errors.size() > MaxListedErrors)
        text += QStringLiteral("\r\n… (ще %1)").arg(errors.size() - MaxListedErrors);
    return text + NotInstalled();
}

}  // namespace

TInstallStatus RunInstall(const TUpdaterArgs& args, TUpdaterHost& host)
{
    // Without a title to wait for, archives are not installed even if some are named, and the
    // status is still Done.
    if (args.WaitTitle.isEmpty()) {
        host.CloseWindow();
        return TInstallStatus::Done;
    }

    // At most 100 pauses of 1000 ms, so about 100 seconds. Messages are handled before each pause
    // to keep the updater's own window alive.
    int n = 0;
    while (host.WindowExists(args.WaitTitle) && n < WaitPauses) {
        host.ProcessMessages();
        host.Pause(WaitPauseMs);
        ++n;
    }

    TInstallStatus status = TInstallStatus::Done;
    if (n >= WaitPauses) {
        host.ShowMessage(UpdaterTexts::TimedOut(args.WaitTitle));
        status = TInstallStatus::TimedOut;
    } else if (!args.ZipFiles.isEmpty() && !ExtractArchives(args, host)) {
        status = TInstallStatus::Failed;
    }
    // The window has gone and there is nothing to install: a quiet success.
    host.CloseWindow();
    return status;
}

bool ExtractArchives(const TUpdaterArgs& args, TUpdaterHost& host, const TFaultHook& faults)
{
    if (args.ZipFiles.isEmpty())
        return true;

    const QString& first = args.ZipFiles.front();
    // A bare "a.zip" gives the folder ".", while an empty name gives an empty folder and is
    // refused below.
    const QString folder = first.isEmpty() ? QString() : QFileInfo(first).path();
    if (folder.isEmpty() || !QDir::setCurrent(folder)) {
        host.ShowError(
            QStringLiteral("I/O error 3: не вдалося перейти до папки \"%1\"").arg(QDir::toNativeSeparators(folder)));
        return false;
    }

    // Each progress report also lets the host handle its messages, so the gauge can be redrawn
    // while this call is still running.
    const TInstallResult result = InstallArchives(
        args.ZipFiles, args.InstallPath,
        [&host](TProgressKind kind, qint64 size) {
            host.Progress(kind, size);
            host.ProcessMessages();
        },
        faults);
    // A recovered earlier update goes to stderr only, as it is no failure of this one.
    if (!result.Recovered.isEmpty())
        std::fprintf(stderr, "updater: an interrupted update of %s was %s first\n",
                     qPrintable(QDir::toNativeSeparators(args.InstallPath.isEmpty() ? folder : args.InstallPath)),
                     qPrintable(result.Recovered));
    if (!result.FolderError.isEmpty())
        host.ShowError(result.FolderError + NotInstalled());
    for (const TArchiveErrors& failed : result.Failed)
        host.ShowError(ArchiveErrorsText(failed.Archive, failed.Errors));
    return result.Installed;
}

void OpenAtExit(const TUpdaterArgs& args, TUpdaterHost& host)
{
    // With no program named it returns before the pause, so the exit is not delayed.
    if (args.ExecProgram.isEmpty())
        return;
    host.Pause(WaitPauseMs);
    host.OpenProgram(args.ExecProgram, args.InstallPath);
}
