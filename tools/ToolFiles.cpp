/*
 * Gives the library commands common argument checks, overwrite protection and error output.
 * Messages carry the command's name, and the functions that return int give an exit code the
 * command can return directly.
 */
#include "tools/ToolFiles.h"

#include "tools/Commands.h"
#include "library/FileStamp.h"
#include "formats/GlbFormat.h"

#include <QFile>

#include <cstdio>

TGisSymbols* KeptLibrary = nullptr;

std::string LocalName(const QString& fileName)
{
    return QFile::encodeName(fileName).toStdString();
}

bool CheckFileArgs(const char* command, const QStringList& args, int count, const char* usage)
{
    for (const QString& a : args) {
        // A lone "-" passes as a file name. Options are looked for before the count is checked, so
        // a mistyped option is named instead of being reported as one argument too many.
        if (a.startsWith('-') && a != "-") {
            Fail(QString("%1: unknown option '%2' (usage: glbtool %1 %3)").arg(command, a, usage));
            return false;
        }
    }
    if (args.size() != count) {
        Fail(QString("%1: expects %2 argument(s), got %3 (usage: glbtool %1 %4)")
                 .arg(command)
                 .arg(count)
                 .arg(args.size())
                 .arg(usage));
        return false;
    }
    return true;
}

bool TakeForce(QStringList& args)
{
    // Must run before CheckFileArgs, which would refuse "--force" as an unknown option.
    return args.removeAll(QStringLiteral("--force")) > 0;
}

bool MayReplace(const char* command, const QString& fileName, bool force)
{
    const std::optional<TFileStamp> there = FileStampOf(LocalName(fileName));
    // A file without a stamp, such as one that does not exist yet, does not block the write.
    if (force || !there || !OwnerMayNotWrite(*there))
        return true;
    Fail(
        QString("%1: %2 is read-only (its owner may not write it); give --force to replace it").arg(command, fileName));
    return false;
}

int FileFailure(const char* command, const QString& fileName, const TFileResult& result)
{
    return Fail(QString("%1: %2").arg(command, FileResultText(fileName, result)));
}

void PrintReadWarning(const char* command, const TFileResult& result)
{
    if (!result.Warning.empty())
        std::fprintf(stderr, "glbtool: %s: %s\n", command, result.Warning.c_str());
}

int FinishStandardOutput(const char* command)
{
    // Output is buffered, so a full disk may show up only at this flush; ferror also catches a
    // write that failed earlier.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "glbtool: %s: cannot write to standard output\n", command);
        return 1;
    }
    return 0;
}
