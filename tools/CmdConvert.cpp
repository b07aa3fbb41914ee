// glbtool convert: a library rewritten in the current version, or carried
// between our .glb and the other formats of the registry.
#include "tools/Commands.h"
#include "tools/FormatList.h"
#include "tools/OptionArgs.h"
#include "tools/TerminalProgress.h"
#include "tools/ToolFiles.h"

#include "formats/FormatRegistry.h"
#include "formats/GlbFormat.h"
#include "platform/OutputFile.h"

#include <QFileInfo>

#include <cstdio>

namespace {

// Rewrites a library as .glb or carries it between .glb and foreign formats. RunConvert strips the
// options from the arguments, picks a format for each file name and chooses one of two paths:
// ConvertLibrary for .glb to .glb, ConvertBetweenFormats for any other pair. Both write the
// library first and the loss report after it, so a failed report leaves a converted OUT behind
// together with a failing exit code. Messages and progress go out as each stage is reached.
const char kUsage[] = "[--force] [--losses FILE.json] [--size MM] [--kind point|line|area] IN OUT";

const char kHelpHead[] =
    "usage: glbtool convert [--force] [--losses FILE.json] [--size MM] [--kind point|line|area] IN OUT\n"
    "\n"
    "Reads the symbol library IN (current \"GISSYMBOL6\" or older \"GISSYMBOLS\"\n"
    "version) as the editor loads it and writes it to OUT in the current version,\n"
    "as the editor saves it. From an older file every symbol but the first gets\n"
    "its position as code and number, names keep their 50 bytes. No backup copy\n"
    "is written. IN and OUT may be the same file.\n"
    "\n"
    "A damaged IN is refused with a one-line message and exit code 1, and OUT is\n"
    "left as it was; OUT is replaced only once it has been written completely.\n"
    "An OUT whose owner may not write it is refused unless --force is given.\n"
    "\n"
    "IN and OUT may also be files of other programs, told apart by their\n"
    "extensions (an .xml file by its root element); a name no format claims is\n"
    "a library. Whatever a conversion cannot carry exactly is named, symbol by\n"
    "symbol, in the loss report that --losses writes as JSON (docs/loss-report.md);\n"
    "a one-line summary goes to standard error. --size (the larger side of each\n"
    "symbol in millimetres) and --kind apply to drawings read as symbols.\n";

// Takes "--name value" out of `args`; the value, or empty when absent.
// Returns false (with the message printed) for a name without a value.
bool TakeValue(QStringList& args, const QString& name, QString& value)
{
    // Finds the first occurrence only; a repeated option stays in args, where the later check of
    // the file arguments meets it.
    const int at = args.indexOf("--" + name);
    if (at < 0)
        return true;
    // The option was the last word. Such a case prints its message here, so the caller just
    // returns.
    if (at + 1 >= args.size()) {
        Fail(QString("convert: --%1 needs a value (usage: glbtool convert %2)").arg(name, kUsage));
        return false;
    }
    value = args[at + 1];
    // Name and value go together, which leaves the file names in their order for args[0] and
    // args[1].
    args.remove(at, 2);
    return true;
}

// Fills in just the options that were given; an empty text leaves the default in TImportOptions
// alone. On false the message has already been printed.
bool ParseImportOptions(const QString& size, const QString& kind, TImportOptions& options)
{
    if (!size.isEmpty()) {
        bool ok = false;
        options.SizeMm = size.toDouble(&ok);
        // Written as a negated comparison so that NaN is refused too, since NaN > 0 is false.
        // Exactly 20000 passes, and infinity fails the upper bound.
        if (!ok || !(options.SizeMm > 0) || options.SizeMm > 20000) {
            Fail(QString("convert: --size must be a positive number of millimetres, not '%1'").arg(size));
            return false;
        }
    }
    if (!kind.isEmpty()) {
        // Kind 0 is an area fill (background), 1 a point sign, 2 a line style.
        const QStringList kinds = {"area", "point", "line"};
        // The position in the list is the Kind value itself, so the order of the list must not
        // change: "Line" becomes "line" and gives 2.
        const int k = kinds.indexOf(kind.toLower());
        if (k < 0) {
            Fail(QString("convert: --kind must be point, line or area, not '%1'").arg(kind));
            return false;
        }
        options.Kind = k;
    }
    return true;
}

// Called once the library has been written, so a failure here changes the exit code but does not
// undo the conversion.
int WriteLossReport(const QString& path, const TLossReport& report)
{
    const TOutputResult written = WriteOutputBytes(path, LossReportJson(report));
    if (!written.Ok)
        return Fail("convert: " + OutputFailureText(path, written));
    return 0;
}

// glb to glb, as it has always been done: the reader and writer themselves,
// with their messages.
int ConvertLibrary(const QString& in, const QString& out, const QString& lossesPath)
{
    if (lossesPath.isEmpty()) {
        // Without a loss report the library is never needed whole: read
        // twice and written symbol by symbol, it costs no model's memory.
        TTerminalProgress progress("convert");
        progress.Stage("reading " + in);
        const TCopyResult copy = CopyLibrary(LocalName(in), LocalName(out), [&](int32_t symbols) {
            // The reading stage is taken off the terminal before the writing stage, with its
            // symbol count, replaces it.
            progress.Hide();
            progress.Stage(QString("writing %1 symbols to %2").arg(symbols).arg(out));
        });
        progress.Hide();
        // When Done is false nothing is returned here, and the conversion is carried out below
        // with the whole library in memory.
        if (copy.Done) {
            // Reading is judged before writing, so the message names IN when the input is at fault
            // and OUT when the output is.
            if (!copy.Read.Ok)
                return FileFailure("convert", in, copy.Read);
            PrintReadWarning("convert", copy.Read);
            if (!copy.Written.Ok)
                return FileFailure("convert", out, copy.Written);
            return 0;
        }
    }
    // The library is held through KeptLibrary instead of a local object, so returning from this
    // function does not destroy it.
    KeptLibrary = new TGisSymbols;
    TGisSymbols& library = *KeptLibrary;
    TTerminalProgress progress("convert");
    progress.Stage("reading " + in);
    TFileResult r = ReadLibrary(LocalName(in), library, false);
    progress.Hide();
    if (!r.Ok)
        return FileFailure("convert", in, r);
    PrintReadWarning("convert", r);
    progress.Stage(QString("writing %1 symbols to %2").arg(library.Items.size()).arg(out));
    r = WriteLibrary(LocalName(out), library);
    progress.Hide();
    if (!r.Ok)
        return FileFailure("convert", out, r);
    if (lossesPath.isEmpty())
        return 0;
    // A .glb to .glb copy still yields a report when one was asked for, made by ExactReport over
    // all the symbols.
    return WriteLossReport(lossesPath, ExactReport(in, library, AllIndices(library)));
}

// Any other pair: the reader's library and losses, then the writer's.
int ConvertBetweenFormats(const TFileFormat& from, const TFileFormat& to, const QString& in, const QString& out,
                          const TImportOptions& options, const QString& lossesPath)
{
    // Checked before the format's reader is called, so a missing file gets the same message
    // whatever the format.
    if (!QFileInfo::exists(in))
        return Fail(QString("convert: cannot open %1: no such file").arg(in));
    TTerminalProgress progress("convert");
    progress.Stage("reading " + in);
    TImportResult read = from.Read(in, options);
    progress.Hide();
    if (!read.Ok)
        return Fail("convert: " + read.Error);
    if (!read.Warning.isEmpty())
        std::fprintf(stderr, "glbtool: convert: %s\n", read.Warning.toUtf8().constData());
    progress.Stage(QString("writing %1 symbols to %2").arg(read.Library.Items.size()).arg(out));
    // The writer is handed every index, so the whole library is exported.
    const TExportResult written = to.Write(out, read.Library, AllIndices(read.Library));
    progress.Hide();
    if (!written.Ok)
        return Fail("convert: " + written.Error);
    // The foreign side's report is the one that names losses; a .glb side
    // carries everything.
    TLossReport report = from.Id == "glb" ? written.Losses : read.Losses;
    // With two foreign formats both sides can lose something, so the writer's entries are added to
    // the reader's. They are appended, not merged: three entries from reading and two from writing
    // give five, and one symbol may appear twice.
    if (from.Id != "glb" && to.Id != "glb")
        report.Symbols.insert(report.Symbols.end(), written.Losses.Symbols.begin(), written.Losses.Symbols.end());
    // Source is IN even when the report came from the writer.
    report.Source = in;
    // The summary is printed whether or not --losses was given, but only if at least one symbol
    // has an entry.
    if (!report.Symbols.empty())
        std::fprintf(stderr, "glbtool: convert: %s\n", LossSummary(report).toUtf8().constData());
    return lossesPath.isEmpty() ? 0 : WriteLossReport(lossesPath, report);
}

// The options must be taken out before the file arguments are counted, because what remains in
// args has to be exactly IN and OUT.
int RunConvert(const QStringList& arguments)
{
    QStringList args = arguments;
    const bool force = TakeForce(args);
    QString losses;
    QString size;
    QString kind;
    // The chain stops at the first option that lacks its value, so just one message is printed.
    if (!TakeValue(args, "losses", losses) || !TakeValue(args, "size", size) || !TakeValue(args, "kind", kind))
        return 1;
    if (!CheckFileArgs("convert", args, 2, kUsage))
        return 1;
    TImportOptions options;
    if (!ParseImportOptions(size, kind, options))
        return 1;
    const QString& in = args[0];
    const QString& out = args[1];
    const TFileFormat& from = FormatOrLibrary(in, false);
    const TFileFormat& to = FormatOrLibrary(out, true);
    // Asked before anything is read, so a refused OUT costs no work.
    if (!MayReplace("convert", out, force))
        return 1;
    if (from.Id == "glb" && to.Id == "glb")
        return ConvertLibrary(in, out, losses);
    return ConvertBetweenFormats(from, to, in, out, options, losses);
}

// Whether either file's format draws; the options' values are skipped.
bool DrawsWith(const QStringList& arguments)
{
    QStringList files;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // These three are followed by a value, which must not be taken for a file name; --force
        // stands alone and falls through without skipping a word.
        if (a == "--losses" || a == "--size" || a == "--kind")
            ++i;
        else if (!a.startsWith("--"))
            files << a;
    }
    // Without exactly two files there is no conversion to judge, and RunConvert will report the
    // arguments itself.
    if (files.size() != 2)
        return false;
    return FormatOrLibrary(files[0], false).Draws || FormatOrLibrary(files[1], true).Draws;
}

const char* Help()
{
    // The text is put together on the first call and kept in a static string, so the returned
    // pointer stays valid until the program ends.
    static const std::string help = std::string(kHelpHead) + "\n" + FormatTable(true).toStdString();
    return help.c_str();
}

}  // namespace

TCommand ConvertCommand()
{
    TCommand command{"convert", "rewrite a library in the current version, or carry it to and from other formats",
                     Help(), RunConvert, false};
    command.DrawsWith = DrawsWith;
    return command;
}
