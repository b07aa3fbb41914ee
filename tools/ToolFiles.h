// Shared by the library commands of glbtool: argument checks and the one-line
// messages for files that cannot be read or written.
#pragma once

#include "library/LibraryFile.h"

#include <QString>
#include <QStringList>

#include <string>

// The file name as the library functions take it (the local 8-bit form).
std::string LocalName(const QString& fileName);

// A library read by a command, kept to the end of the process: freeing a
// million point arrays one by one takes a good part of the time of reading
// them, and the process ends right after the write anyway. Reachable through
// this pointer, so leak checkers do not count it.
extern TGisSymbols* KeptLibrary;

// Checks that `args` holds exactly the `count` file names of `usage` and no
// option; prints the failure and returns false otherwise.
bool CheckFileArgs(const char* command, const QStringList& args, int count, const char* usage);

// Takes the option "--force" out of `args`; whether it was there.
bool TakeForce(QStringList& args);

// Whether `fileName` may be written: a file whose owner has no write
// permission is replaced only with --force (`force`); otherwise the refusal
// is printed, naming the file, and false returned.
bool MayReplace(const char* command, const QString& fileName, bool force);

// Prints the failure of a read or write of `fileName` on one line and
// returns the failure exit code.
int FileFailure(const char* command, const QString& fileName, const TFileResult& result);

// Prints the warning of a read that succeeded (bytes after the last point) on
// one line of stderr; prints nothing when there is none.
void PrintReadWarning(const char* command, const TFileResult& result);

// Flushes standard output; a failed write (a full disk, a closed pipe) is
// said on stderr and gives the failure exit code, else 0.
int FinishStandardOutput(const char* command);
