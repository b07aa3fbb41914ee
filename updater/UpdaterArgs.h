#pragma once

#include <QString>
#include <QStringList>

// What the calling program asked for on the command line.
struct TUpdaterArgs {
    QString WaitTitle;  // title of the window to wait for; empty: do not wait, install nothing
    QString ExecProgram;  // program or document to open at exit; empty: open nothing
    QString InstallPath;  // extraction base folder and working folder of ExecProgram
    QStringList ZipFiles;  // archives, in command-line order
};

// Reads the arguments (without the program name) in pairs: key, value.
// Only characters 2 to 5 of a key count, compared without case, so /wait,
// -WAIT and /waiting all mean "wait"; an unknown key and a trailing unpaired
// argument are ignored.
TUpdaterArgs ParseArguments(const QStringList& args);

// Turns relative archive names into absolute ones against `startDir`, so
// that they keep meaning what the caller meant after the updater changes its
// working folder to the first archive's. A relative installation folder is
// taken from there, as callers expect (from `startDir` when there is no
// archive to change to).
void ResolveAgainst(TUpdaterArgs& args, const QString& startDir);
