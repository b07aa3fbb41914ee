// Where the editor finds its data files: the cursors' folder "cur" and the
// print sheet "Untitled.frf". First in the folder it was started in, as it
// always has (the build-folder runs start in resources/examples); else where an
// installation put them, share/glyphsmith beside the program's bin/ folder, so
// that an editor started from a menu or a file manager finds them too.
#pragma once

#include <QString>

// share/glyphsmith beside the folder that holds the running program.
QString InstalledDataFolder();

// The folder that holds `entry` (a file or folder name): startDir when it is
// there, else installedDir when it is there, else startDir.
QString DataFolderFor(const QString& entry, const QString& startDir, const QString& installedDir);

// The path to read the data file `name` from: `name` itself (relative to the
// working folder) when it is there, else the one in installedDir when that
// is there, else `name`.
QString DataFilePath(const QString& name, const QString& installedDir);
