#include "updater/ProgramLauncher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

QString ResolveProgram(const QString& program, const QString& workDir)
{
    if (program.isEmpty() || QDir::isAbsolutePath(program))
        return program;
    if (!workDir.isEmpty()) {
        const QString inWorkDir = QDir(workDir).absoluteFilePath(program);
        if (QFileInfo::exists(inWorkDir))
            return QDir::cleanPath(inWorkDir);
    }
    if (!program.contains(QLatin1Char('/')) && !program.contains(QLatin1Char('\\'))) {
        const QString onPath = QStandardPaths::findExecutable(program);
        if (!onPath.isEmpty())
            return onPath;
    }
    return program;
}

bool OpenProgramOrDocument(const QString& program, const QString& workDir)
{
    const QString resolved = ResolveProgram(program, workDir);
    if (!QDir::isAbsolutePath(resolved))
        return false;  // found nowhere: never taken from the current folder
    const QFileInfo info(resolved);
    // A document that merely carries the executable bit (common in archives
    // made on Windows) fails to start and is then opened like any document.
    if (info.isFile() && info.isExecutable() &&
        QProcess::startDetached(resolved, {}, workDir.isEmpty() ? QDir::currentPath() : workDir))
        return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}
