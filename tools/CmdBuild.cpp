// glbtool build: a library file from its JSON form.
#include "tools/Commands.h"
#include "tools/LibraryJson.h"
#include "tools/ToolFiles.h"

#include <QFile>

namespace {

// What is promised here is carried out partly in RunBuild (the exit code, --force) and partly in
// the JSON reader and the library writer, so a change in any of them has to be matched in this
// text.
const char kHelp[] = "usage: glbtool build [--force] JSON OUT.glb\n"
                     "\n"
                     "Writes a current-version (\"GISSYMBOL6\") symbol library OUT.glb from JSON in\n"
                     "the form that 'glbtool dump' prints (see 'glbtool dump --help').\n"
                     "\n"
                     "- Every key is required, except a stroke's minX, minY, maxX and maxY: give\n"
                     "  all four (kept as given) or none (then computed from the points).\n"
                     "  Unknown keys are refused. \"signature\" may be left out; if given it must\n"
                     "  be \"GISSYMBOL6\" or \"GISSYMBOLS\", and the file is written as GISSYMBOL6.\n"
                     "- Symbol and stroke \"kind\", \"reserved1\", \"reserved2\" and \"brushStyle\" are\n"
                     "  bytes 0..255; the other numbers are integers -2147483648..2147483647;\n"
                     "  colours may also be given as 0..4294967295 (the same 32 bits).\n"
                     "- Points are pairs [x, y] of such integers. Counts come from the arrays.\n"
                     "- Names are encoded to Windows-1251. A name with a character Windows-1251\n"
                     "  has no form for, or longer than 100 bytes once encoded, is refused (not\n"
                     "  truncated); a name of exactly 100 bytes is stored without a zero byte.\n"
                     "\n"
                     "Bad input is refused with a one-line message naming the place, e.g.\n"
                     "\"symbols[2].strokes[0].points[1]: expected a pair [x, y] of integers\", exit\n"
                     "code 1, and OUT.glb is left as it was (the file is written to a temporary\n"
                     "file beside it and renamed over it only when complete). An OUT.glb whose\n"
                     "owner may not write it is refused unless --force is given.\n";

// Checks the arguments and the target first, then reads the JSON and writes the library last, so
// any earlier failure returns before OUT.glb is touched.
int RunBuild(const QStringList& arguments)
{
    QStringList args = arguments;
    // Works on the copy and comes before the count check, which expects exactly the two file names
    // to be left.
    const bool force = TakeForce(args);
    if (!CheckFileArgs("build", args, 2, "[--force] JSON OUT.glb"))
        return 1;
    if (!MayReplace("build", args[1], force))
        return 1;
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(QString("build: cannot open %1: %2").arg(args[0], in.errorString()));
    TGisSymbols library;
    // A piece at a time first; what that reader is not sure of (bad input
    // above all) is read whole, which gives the exact message.
    if (!LibraryFromJsonPieces(in, library)) {
        // The first reader has already consumed part of the file, so the full read must start from
        // the beginning again. A sequential input such as a pipe cannot seek, so the step is
        // skipped for it.
        if (!in.isSequential() && !in.seek(0))
            return Fail(QString("build: cannot read %1: %2").arg(args[0], in.errorString()));
        const QByteArray json = in.readAll();
        // readAll has no way to report an error in its result and may return only part of the
        // data. Without this check a failing disk would be reported as faulty JSON.
        if (in.error() != QFileDevice::NoError)
            return Fail(QString("build: cannot read %1: %2").arg(args[0], in.errorString()));
        in.close();
        std::string error;
        if (!LibraryFromJson(json, library, error))
            return Fail(QString("build: %1: %2").arg(args[0], QString::fromStdString(error)));
    }
    in.close();
    const TFileResult r = WriteLibrary(LocalName(args[1]), library);
    // The writer's result goes to FileFailure together with the output path, so the message
    // concerns OUT.glb and not the JSON.
    if (!r.Ok)
        return FileFailure("build", args[1], r);
    return 0;
}

}  // namespace

// The help text and RunBuild are local to this file; the rest of the program reaches them through
// this entry.
TCommand BuildCommand()
{
    return {"build", "write a library from JSON", kHelp, RunBuild, false};
}
