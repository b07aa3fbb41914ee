#pragma once

#include <QString>

// Where `program` is found: as given when absolute; else in `workDir` (the
// installation folder); a bare name that is not there is looked up on PATH.
// Never in the current folder: after extraction that is the archive's folder
// (often /tmp), where anyone may have put a program of that name. Returns the
// name unchanged when it is found nowhere.
QString ResolveProgram(const QString& program, const QString& workDir);

// Opens a program or document the way the desktop would: an executable file
// is started with `workDir` as its working folder, anything else is handed to
// the desktop's default application. No shell sees the name. A name that
// resolves to nothing is not opened at all. Returns false when nothing could
// be started.
bool OpenProgramOrDocument(const QString& program, const QString& workDir);
