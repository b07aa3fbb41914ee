#pragma once

#include <QString>

// Where `program` is found: as given when absolute; else in `workDir`, then
// in the current folder; a bare name that is in neither is looked up on PATH.
// Returns the name unchanged when it is found nowhere.
QString ResolveProgram(const QString& program, const QString& workDir);

// Opens a program or document the way the desktop would: an executable file
// is started with `workDir` as its working folder, anything else is handed to
// the desktop's default application. No shell sees the name. Returns false
// when nothing could be started.
bool OpenProgramOrDocument(const QString& program, const QString& workDir);
