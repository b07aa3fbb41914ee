// glbtool print: the editor's printed sheet of a symbol's preview, written
// as a PDF without a window.
#include "tools/Commands.h"
#include "render/geometry/Numbers.h"
#include "tools/OptionArgs.h"
#include "platform/OutputFile.h"
#include "tools/PreviewArgs.h"
#include "report/ReportDescription.h"
#include "report/ReportPainter.h"
#include "report/ReportVariables.h"
#include "render/canvas/ScreenMetrics.h"
#include "render/symbols/SymbolPreview.h"
#include "tools/ToolFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>

namespace {

// Prints a report sheet around the preview of one symbol into a PDF. RunPrint settles the options
// and the sheet description first, then reads the library and has DrawSymbolPreview draw the
// picture. That picture is shared in memory with the sheet's pictures under a fixed name, and its
// measurements go into the sheet's variables. PrintReport finally combines description, variables
// and pictures on a PDF writer inside WriteOutput.
const char kHelp[] = "usage: glbtool print FILE --symbol N --mode point|line|area1|area2\n"
                     "                     [--scale TEXT] [--angle TEXT] [--size WxH] [--mask-size W,H]\n"
                     "                     [--report SHEET.frf] [--wmf LINE.wmf] --out SHEET.pdf\n"
                     "\n"
                     "Draws the preview of symbol N as the editor's preview buttons do (see\n"
                     "glbtool preview --help for --mode, --scale, --angle, --size and --mask-size)\n"
                     "and prints the sheet that the editor's \"Печать\" prints into the PDF file OUT.\n"
                     "\n"
                     "The sheet is the description SHEET.frf (docs/report-format.md), or the\n"
                     "built-in sheet without --report. Its picture \"line.wmf\" is the preview just\n"
                     "drawn, kept in memory: nothing is written into the current folder unless\n"
                     "--wmf names a file for it. Other pictures the sheet names are read from the\n"
                     "current folder. The variables are those of the editor: StartPath (the\n"
                     "current folder), WmfWidth and WmfHeight (the picture in 0.01 mm),\n"
                     "SymbolIndex, SymbolName, SymbolCode, SymbolNumber and PrintDate.\n"
                     "\n"
                     "A symbol with a zero or negative size, a missing or unusable SHEET.frf are\n"
                     "refused with a message; no file is written then. OUT is written whole or\n"
                     "not at all.\n";

const QStringList kValueOptions = {"symbol", "mode", "scale", "angle", "size", "mask-size", "report", "wmf", "out"};

// The name by which a sheet asks for the preview. A description that names its picture differently
// gets a file from the current folder instead, so changing this breaks existing sheets.
const QString PreviewPictureName = QStringLiteral("line.wmf");

int RunPrint(const QStringList& args)
{
    const TOptionArgs options(args, kValueOptions, {});
    if (options.Positional().size() != 1)
        return Fail("print: expects one library FILE (see glbtool print --help)");
    const QString file = options.Positional()[0];
    // Only the check matters here; without it a missing --symbol would print symbol 0.
    options.Required("symbol");
    const int32_t index = options.Int("symbol", 0);
    const std::optional<TPreviewMode> mode = PreviewModeFromName(options.Required("mode"));
    if (!mode)
        return Fail(QString("print: unknown mode '%1' (point, line, area1 or area2)").arg(options.Text("mode")));
    const QSize pixels = PreviewSizeOption(options, "size", DefaultPreviewPixels);
    const QSize mask = PreviewSizeOption(options, "mask-size", DefaultPreviewMask);
    const QString out = options.Required("out");

    // The built-in sheet is the starting value and is replaced only when a named description
    // loads, so sheet is filled on every path that goes on.
    TReportDescription sheet = DefaultReportDescription();
    if (options.Has("report")) {
        const QString reportFile = options.Text("report");
        TReportLoad load = LoadReportDescription(reportFile);
        // Missing and Refused both end the run, which is why Description can be dereferenced
        // below. A new failure status would need its own exit here.
        if (load.Status == TReportLoad::TStatus::Missing)
            return Fail(QString("print: report description %1 not found").arg(reportFile));
        if (load.Status == TReportLoad::TStatus::Refused)
            return Fail("print: " + load.Message);
        sheet = std::move(*load.Description);
    }

    TGisSymbols library;
    const TFileResult read = ReadLibrary(LocalName(file), library, false);
    if (!read.Ok)
        return FileFailure("print", file, read);
    PrintReadWarning("print", read);
    const auto count = int32_t(library.Items.size());
    if (index < 0 || index >= count)
        return Fail(QString("print: symbol %1 is not in the library (it has %2 symbols)").arg(index).arg(count));
    // Points into the library, which must stay unchanged until the sheet variables have been made
    // from it.
    const TGisSymbol& symbol = library.Items[std::size_t(index)];

    TPreviewResult preview = DrawSymbolPreview(library, index, *mode, options.Text("scale"), options.Text("angle"),
                                               pixels, mask.width(), mask.height(), ScreenResolution());
    // Tested before the picture: an empty message with no picture is the negative size reported
    // below.
    if (!preview.Message.isEmpty())
        return Fail("print: " + preview.Message);
    if (!preview.Picture)
        return Fail(QString("print: symbol %1 has a negative size (%2 x %3); nothing printed")
                        .arg(index)
                        .arg(symbol.Length)
                        .arg(symbol.Height));
    // Shared with the sheet rather than copied: a fine pattern's picture
    // runs to gigabytes.
    const auto shared = std::make_shared<const TMetafile>(std::move(*preview.Picture));
    // Read through the shared pointer, since the contents of preview.Picture have been moved out
    // and must not be used any more.
    const TMetafile& picture = *shared;
    // Comes before the PDF, so a failure to write this file ends the run with OUT untouched.
    if (options.Has("wmf")) {
        QString error;
        if (!picture.SaveToWmf(options.Text("wmf"), &error))
            return Fail(QString("print: cannot write %1: %2").arg(options.Text("wmf"), error));
    }

    // The size is taken from the picture actually drawn and is in 0.01 mm: a width of 25400 stands
    // for 254 mm.
    const TReportVariables variables =
        PreviewSheetVariables(QDir::currentPath(), picture.WidthHmm(), picture.HeightHmm(), index, symbol);

    TReportPictures pictures(QDir::currentPath());
    // Registers the picture in memory under the name the sheet uses, so no line.wmf has to exist
    // in the current folder.
    pictures.Add(PreviewPictureName, shared);

    const TOutputResult written = WriteOutput(out, [&](QIODevice& file) {
        // Local to the lambda on purpose: the PDF writer finishes its document and lets go of the
        // device before WriteOutput completes the file.
        QPdfWriter pdf(&file);
        pdf.setCreator("glyphsmith");
        pdf.setTitle(sheet.Title);
        return PrintReport(sheet, variables, pictures, pdf);
    });
    if (!written.Ok)
        return Fail("print: " + OutputFailureText(out, written));
    return 0;
}

}  // namespace

TCommand PrintCommand()
{
    return {"print", "print a symbol's preview sheet into a PDF", kHelp, RunPrint};
}
