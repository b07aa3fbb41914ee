// glbtool diff: two libraries compared sign by sign.
#include "tools/Commands.h"
#include "tools/OptionArgs.h"
#include "tools/ToolFiles.h"

#include "upkeep/AnyLibrary.h"
#include "upkeep/DiffHtml.h"
#include "upkeep/DiffReports.h"
#include "upkeep/LibraryDiff.h"
#include "platform/OutputFile.h"

#include <cstdio>

namespace {

// As diff(1): 0 the same, 1 different, 2 trouble.
constexpr int Differ = 1;
// Returned for bad arguments, unreadable libraries and output that could not be written, so a
// script can tell these from a real difference.
constexpr int Trouble = 2;

const char kHelp[] = "usage: glbtool diff [--json FILE] [--mapping FILE.csv] [--html FILE] OLD NEW\n"
                     "\n"
                     "Compares the symbol libraries OLD and NEW (any format glbtool convert reads)\n"
                     "sign by sign and prints a short summary: the counts of added, removed,\n"
                     "renumbered and changed signs, then one line per such sign with what changed\n"
                     "(attributes old -> new; strokes added, removed, moved or restyled).\n"
                     "\n"
                     "Signs are paired by code (with the same name or drawing), then by name, then\n"
                     "by identical drawing, then by code alone; so a sign that only got another\n"
                     "code is found as renumbered, not as removed and added.\n"
                     "\n"
                     "  --json FILE      the whole comparison as JSON, for scripts\n"
                     "  --mapping FILE   the renumbered signs as a table old_code,new_code (CSV),\n"
                     "                   which glbtool edit --renumber reads\n"
                     "  --html FILE      one self-contained page: every differing sign old and new\n"
                     "                   side by side at one scale, the changed strokes marked\n"
                     "\n"
                     "Exit code 0 when the libraries are the same, 1 when they differ, 2 on error.\n";

// Drops Fail's result and returns 2, because 1 already means that the libraries differ.
int Trouble2(const QString& message)
{
    Fail("diff: " + message);
    return Trouble;
}

// Sets error only on failure; the caller turns it into exit code 2.
bool Write(const QString& path, const QByteArray& bytes, QString& error)
{
    const TOutputResult r = WriteOutputBytes(path, bytes);
    if (!r.Ok)
        error = OutputFailureText(path, r);
    return r.Ok;
}

// Reads both libraries, compares them once, and makes every requested output from that one
// TLibraryDiff, so the JSON, CSV, page and summary agree with each other.
int RunDiff(const QStringList& args)
{
    QString json, mapping, html;
    QStringList files;
    // Caught here so that a usage error ends in 2, as the help promises for errors.
    try {
        const TOptionArgs options(args, {"json", "mapping", "html"}, {});
        json = options.Text("json");
        mapping = options.Text("mapping");
        html = options.Text("html");
        files = options.Positional();
    } catch (const EUsageError& e) {
        return Trouble2(QString::fromUtf8(e.what()));
    }
    if (files.size() != 2)
        return Trouble2(QString("expects 2 files, got %1 (usage: glbtool diff [--json FILE] [--mapping FILE.csv] "
                                "[--html FILE] OLD NEW)")
                            .arg(files.size()));
    TAnyLibrary a = ReadAnyLibrary(files[0]);
    if (!a.Ok)
        return Trouble2(a.Error);
    TAnyLibrary b = ReadAnyLibrary(files[1]);
    if (!b.Ok)
        return Trouble2(b.Error);
    // Reached once both libraries have been read; if either fails, only its error is shown.
    for (const TAnyLibrary* read : {&a, &b})
        if (!read->Warning.isEmpty())
            std::fprintf(stderr, "glbtool: diff: %s\n", read->Warning.toUtf8().constData());

    const TLibraryDiff diff = DiffLibraries(a.Library, b.Library);
    // Holds pointers into a and b, which must therefore live until the last report has been made.
    const TDiffSides sides{&a.Library, &b.Library, files[0], files[1]};
    QString error;
    // The files are written in the order JSON, mapping, page, and the first failure stops the run
    // before the summary. Files already written stay.
    if (!json.isEmpty() && !Write(json, DiffJson(diff, sides), error))
        return Trouble2(error);
    if (!mapping.isEmpty() && !Write(mapping, RenumberingCsv(diff, sides), error))
        return Trouble2(error);
    if (!html.isEmpty() && !Write(html, DiffHtml(diff, sides), error))
        return Trouble2(error);
    std::fputs(DiffSummaryText(diff, sides).toUtf8().constData(), stdout);
    // Output that could not be finished outranks the comparison, so it gives 2 even for equal
    // libraries.
    if (FinishStandardOutput("diff") != 0)
        return Trouble;
    return diff.Same() ? 0 : Differ;
}

// The page draws the signs' pictures; the rest needs no GUI application.
bool DrawsWith(const QStringList& args)
{
    // Decided before the file names are looked at: with --html the run draws whatever formats OLD
    // and NEW have.
    if (args.contains("--html"))
        return true;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i].startsWith("--")) {
            // Every option here takes a value, so "--json d.json old.glb new.glb" tests just the
            // two libraries.
            ++i;
            continue;
        }
        if (ReadingDraws(args[i]))
            return true;
    }
    return false;
}

}  // namespace

TCommand DiffCommand()
{
    TCommand command{"diff", "compare two libraries sign by sign", kHelp, RunDiff, false};
    command.DrawsWith = DrawsWith;
    return command;
}
