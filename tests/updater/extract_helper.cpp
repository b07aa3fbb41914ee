// A child process for the kill tests: installs ARCHIVE... under DIR as the
// updater does, and nothing else; with no archive it only deals with what a
// killed run left there. With UPDATER_KILL_AT=step:path in its environment
// it kills itself at that step for that entry (see TFaultHook).
// Prints what became of a killed run's update; exits with 0 once installed.
#include "updater/ZipExtract.h"

#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    QStringList archives;
    for (int i = 2; i < argc; ++i)
        archives.append(QString::fromLocal8Bit(argv[i]));
    const QString killAt = QString::fromLocal8Bit(std::getenv("UPDATER_KILL_AT"));
    const TFaultHook hook = [&killAt](const char* step, const QString& path) {
        if (QString::fromLatin1(step) + QLatin1Char(':') + path == killAt)
            std::raise(SIGKILL);
        return 0;
    };
    const TInstallResult result = InstallArchives(
        archives, QString::fromLocal8Bit(argv[1]), [](TProgressKind, qint64) {}, hook);
    if (!result.Recovered.isEmpty())
        std::printf("%s\n", qPrintable(result.Recovered));
    return result.Installed ? 0 : 1;
}
