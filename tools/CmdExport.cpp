// glbtool export: symbols as picture files for other programs.
#include "tools/Commands.h"
#include "tools/FormatList.h"
#include "tools/OptionArgs.h"
#include "platform/SafeFile.h"
#include "tools/TerminalProgress.h"
#include "tools/ToolFiles.h"

#include "formats/FormatRegistry.h"

#include <QDir>

#include <cstdio>

namespace {

// Turns symbols of a library file into pictures, either one file per symbol or one file that holds
// them all. RunExport checks the options, looks the format up in the registry and then splits: a
// format that writes symbols singly goes through the loop at its end, while another is handed to
// RunOneFileExport, which passes on the whole library with a list of indices. Paths written go to
// stdout, and a failure ends the run through Fail or FileFailure. Help joins this text with a
// table of the formats.
const char kHelp[] = "usage: glbtool export FILE (--symbol N | --all) --format svg|png|wmf|pdf\n"
                     "                      [--size PX] --out DIR\n"
                     "       glbtool export FILE [--symbol N | --all] --format qgis-style --out STYLE.xml\n"
                     "\n"
                     "Writes each chosen symbol of the library FILE as a point sign into its own\n"
                     "file in DIR (created when missing), named by index and code:\n"
                     "\n"
                     "  0012_code345.svg    symbol 12, whose code is 345\n"
                     "\n"
                     "The symbol's reference point is the centre of a square picture, and the\n"
                     "square fits the whole drawing (strokes with their pen widths, or the\n"
                     "nominal frame when that is larger) with a small margin. Every symbol is\n"
                     "exported, index 0 included, with its strokes as stored, unscaled and\n"
                     "unturned.\n"
                     "\n"
                     "  svg   vector, hatches drawn as shapes; real size, or PX pixels wide\n"
                     "  pdf   vector, one page; real size, or PX pixels wide at 96 dpi\n"
                     "  png   PX by PX pixels (default 64), transparent background\n"
                     "  wmf   placeable Windows metafile at real size (--size is ignored)\n"
                     "\n"
                     "The path of each file written is printed. Files are written whole or not at\n"
                     "all; an existing file of the same name is replaced.\n"
                     "\n"
                     "  qgis-style  one QGIS style XML file (Style Manager, Import) holding a QGIS\n"
                     "              symbol per chosen symbol (all when neither option is given),\n"
                     "              named \"<code> <name>\" and tagged with group, kind, number\n"
                     "              and scale range; the signs are embedded as SVG.\n"
                     "\n"
                     "Every format that writes one file takes the chosen symbols (all when\n"
                     "neither --symbol nor --all is given) into the file --out names.\n";

const QStringList kValueOptions = {"symbol", "format", "size", "out"};
const QStringList kFlags = {"all"};
// Upper bound of --size, which grows quadratically in memory for a raster: 8192 by 8192 pixels at
// four bytes each come to 256 MiB.
constexpr int32_t MaxSizePx = 8192;

// One file (a QGIS style, a library) for all the chosen symbols; no symbol
// given means all.
int RunOneFileExport(const TFileFormat& format, const TOptionArgs& options, const QString& file)
{
    const QString out = options.Required("out");
    // Refused rather than ignored, so that nobody takes the file for one made at the size asked
    // for.
    if (options.Has("size"))
        return Fail(QString("export: --size does not apply to the %1 format").arg(format.Id));
    // Only both together are an error here; with neither, the index list below covers the whole
    // library. The path for single symbols is stricter and wants exactly one of the two.
    if (options.Has("all") && options.Has("symbol"))
        return Fail("export: give either --symbol N or --all");
    TGisSymbols library;
    const TFileResult read = ReadLibrary(LocalName(file), library, false);
    if (!read.Ok)
        return FileFailure("export", file, read);
    PrintReadWarning("export", read);
    const auto count = int32_t(library.Items.size());
    std::vector<int32_t> indices;
    if (options.Has("symbol")) {
        const int32_t only = options.Int("symbol", 0);
        // Indices count from 0, so a library of 12 symbols accepts 0 to 11, and an empty one
        // refuses every index.
        if (only < 0 || only >= count)
            return Fail(QString("export: symbol %1 is not in the library (it has %2 symbols)").arg(only).arg(count));
        indices.push_back(only);
    } else {
        for (int32_t i = 0; i < count; ++i)
            indices.push_back(i);
    }
    const TExportResult written = format.Write(out, library, indices);
    if (!written.Ok)
        return Fail("export: " + written.Error);
    std::fputs((QDir::toNativeSeparators(out) + '\n').toUtf8().constData(), stdout);
    return FinishStandardOutput("export");
}

int RunExport(const QStringList& args)
{
    const TOptionArgs options(args, kValueOptions, kFlags);
    if (options.Positional().size() != 1)
        return Fail("export: expects one library FILE (see glbtool export --help)");
    const QString file = options.Positional()[0];
    const TFileFormat* format = FormatById(options.Required("format"));
    // A registered format that can only be read is reported as unknown too. The list in the
    // message uses the same condition as this test, so it names just the formats accepted; change
    // both together.
    if (!format || !(format->Writes() || format->WritesSymbols()))
        return Fail(QString("export: unknown format '%1' (%2)")
                        .arg(options.Text("format"),
                             FormatIdList([](const TFileFormat& f) { return f.Writes() || f.WritesSymbols(); })));
    // A format that can do both takes the path for single symbols, because WritesSymbols alone
    // decides.
    if (!format->WritesSymbols())
        return RunOneFileExport(*format, options, file);
    const bool all = options.Has("all");
    // Equal means both options were given or neither was; exactly one of them passes.
    if (all == options.Has("symbol"))
        return Fail("export: give either --symbol N or --all");
    TExportOptions how;
    // Dereferenced without a test: a registered format whose WritesSymbols is true must have an Id
    // that ExportFormatFromName knows.
    how.Format = *ExportFormatFromName(format->Id);
    // For svg, pdf and png a 0 can only mean that --size was not given, as the next check refuses
    // an explicit 0.
    how.SizePx = options.Int("size", 0);
    if (options.Has("size") && how.Format != TExportFormat::Wmf && (how.SizePx < 1 || how.SizePx > MaxSizePx))
        return Fail(QString("export: --size must be 1 to %1 pixels").arg(MaxSizePx));
    const QString outDir = options.Required("out");
    const int32_t only = all ? 0 : options.Int("symbol", 0);

    TGisSymbols library;
    const TFileResult read = ReadLibrary(LocalName(file), library, false);
    if (!read.Ok)
        return FileFailure("export", file, read);
    PrintReadWarning("export", read);
    const auto count = int32_t(library.Items.size());
    // Checked before the folder is made, so a wrong index leaves no empty folder behind.
    if (!all && (only < 0 || only >= count))
        return Fail(QString("export: symbol %1 is not in the library (it has %2 symbols)").arg(only).arg(count));

    // A new folder is synced with the one it was made in: without that a
    // power cut could take it, and every file in it, after the exit.
    QString cause;
    if (!MakeFolders(outDir, &cause))
        return Fail(QString("export: cannot create folder %1: %2").arg(outDir, cause));
    const QDir dir(outDir);
    TTerminalProgress progress("export");
    // One loop serves both cases: --all runs from 0 to count - 1, and --symbol 12 runs from 12 to
    // below 13, a single pass. The range check above keeps only + 1 from overflowing.
    for (int32_t index = all ? 0 : only; index < (all ? count : only + 1); ++index) {
        if (all)
            progress.Count(index, count, "symbols");
        const TGisSymbol& symbol = library.Items[std::size_t(index)];
        const QString path = dir.filePath(ExportFileName(index, symbol, how.Format));
        QString error;
        const bool exported = format->WriteSymbol(symbol, how, path, &error);
        // Hidden before anything is printed, so that neither the error nor the path mixes with the
        // progress text on a terminal.
        progress.Hide();
        // The first failure ends the run. Files of earlier symbols stay, and their paths have
        // already been printed.
        if (!exported)
            return Fail("export: " + error);
        std::fputs((QDir::toNativeSeparators(path) + '\n').toUtf8().constData(), stdout);
    }
    return FinishStandardOutput("export");
}

const char* Help()
{
    // Static because the caller gets a bare pointer into the string, which has to stay valid after
    // the return. It is built once, on the first call.
    static const std::string help = std::string(kHelp) + "\n" + FormatTable(false).toStdString();
    return help.c_str();
}

}  // namespace

TCommand ExportCommand()
{
    return {"export", "write symbols as SVG, PNG, PDF or WMF files, or a QGIS style", Help(), RunExport};
}
