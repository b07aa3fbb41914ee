/*
 * Looks for data files first in the starting or working folder, then in the installed one, falling
 * back to the first choice when neither has them.
 */
#include "editor/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString InstalledDataFolder()
{
    // cleanPath folds the ".." as text, without checking the disk: /opt/x/bin gives
    // /opt/x/share/glyphsmith.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/glyphsmith");
}

QString DataFolderFor(const QString& entry, const QString& startDir, const QString& installedDir)
{
    if (QFileInfo::exists(QDir(startDir).filePath(entry)))
        return startDir;
    // An empty installedDir is skipped, since QDir would take it as the working folder.
    if (!installedDir.isEmpty() && QFileInfo::exists(QDir(installedDir).filePath(entry)))
        return installedDir;
    return startDir;
}

QString DataFilePath(const QString& name, const QString& installedDir)
{
    if (QFileInfo::exists(name))
        return name;
    const QString installed = installedDir.isEmpty() ? QString() : QDir(installedDir).filePath(name);
    if (!installed.isEmpty() && QFileInfo::exists(installed))
        return installed;
    return name;
}
