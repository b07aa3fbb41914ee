// glbtool catalogue: the printed catalogue of a whole library, as a PDF.
#include "report/Catalogue.h"
#include "tools/Commands.h"
#include "tools/OptionArgs.h"
#include "platform/OutputFile.h"
#include "tools/TerminalProgress.h"
#include "tools/ToolFiles.h"

#include <QFileInfo>
#include <QPdfWriter>

#include <cstdio>

namespace {

// Turns one library into a PDF catalogue. RunCatalogue checks the arguments, reads the library,
// and then draws the pages inside a WriteOutput callback, so the PDF goes through the device
// WriteOutput hands over rather than straight to the named path. The page count comes out of that
// callback through a captured variable and is printed last, once the write has succeeded.
const char kHelp[] = "usage: glbtool catalogue FILE --out CATALOGUE.pdf [--columns N] [--sort number]\n"
                     "\n"
                     "Prints every symbol of the library FILE on numbered A4 pages under a\n"
                     "heading with the file's name, in library order, or ordered by their\n"
                     "number with --sort number (equal numbers keep library order). N columns\n"
                     "of symbols (1 to 6, default 2); each shows\n"
                     "\n"
                     "  the picture, drawn by the renderer of the symbol's kind: a point sign\n"
                     "      on the middle of its box, a line style across it, an area sign\n"
                     "      filling it; at real size, enlarged by a whole factor when smaller\n"
                     "      than 4 mm, reduced to 1/k when larger than its box; the factor is\n"
                     "      written under it (\"рисунок 1:1\", \"рисунок 3:1\")\n"
                     "  the name, code, number, index, kind, scale range and group.\n"
                     "\n"
                     "Texts are set in DejaVu Sans, embedded in the PDF. The number of pages is\n"
                     "printed. OUT is written whole or not at all.\n";

const QStringList kValueOptions = {"out", "columns", "sort"};

int RunCatalogue(const QStringList& args)
{
    const TOptionArgs options(args, kValueOptions, {});
    // The argument checks come before the library is read, so a mistyped option costs no reading
    // time and touches no output.
    if (options.Positional().size() != 1)
        return Fail("catalogue: expects one library FILE (see glbtool catalogue --help)");
    const QString file = options.Positional()[0];
    const QString out = options.Required("out");
    TCatalogueOptions catalogue;
    catalogue.Columns = options.Int("columns", 2);
    if (catalogue.Columns < 1 || catalogue.Columns > MaxCatalogueColumns)
        return Fail(QString("catalogue: --columns must be 1 to %1").arg(MaxCatalogueColumns));
    // Leaving out --sort is the same as --sort library; only the exact word number sets
    // SortByNumber.
    const QString sort = options.Text("sort", "library");
    if (sort != "number" && sort != "library")
        return Fail(QString("catalogue: unknown --sort '%1' (number or library)").arg(sort));
    catalogue.SortByNumber = sort == "number";
    // Only the last part of the path is kept, so maps/town.glb gives town.glb; the PDF title below
    // uses it as well.
    catalogue.Heading = QFileInfo(file).fileName();

    TGisSymbols library;
    const TFileResult read = ReadLibrary(LocalName(file), library, false);
    if (!read.Ok)
        return FileFailure("catalogue", file, read);
    PrintReadWarning("catalogue", read);

    int pages = 0;
    TOutputResult written;
    {
        // Cleared when it goes, before the page count is printed.
        TTerminalProgress progress("catalogue");
        // The callback holds a reference to progress, which ends with this block, so PageDone must
        // not be called after it.
        catalogue.PageDone = [&progress](int done, int total) { progress.Count(done, total, "pages"); };
        written = WriteOutput(out, [&](QIODevice& file) {
            QPdfWriter pdf(&file);
            // The resolution sets the units pages are drawn in, so it must be fixed before
            // PrintCatalogue: at 600 dpi one millimetre is about 23.6 units.
            pdf.setResolution(600);
            pdf.setCreator("glyphsmith");
            pdf.setTitle("Каталог условных знаков: " + catalogue.Heading);
            pages = PrintCatalogue(library, {}, catalogue, pdf);
            // A negative count from PrintCatalogue reports failure to WriteOutput; zero or more
            // counts as success.
            return pages >= 0;
        });
    }
    if (!written.Ok)
        return Fail("catalogue: " + OutputFailureText(out, written));
    std::printf(pages == 1 ? "%d page\n" : "%d pages\n", pages);
    return FinishStandardOutput("catalogue");
}

}  // namespace

TCommand CatalogueCommand()
{
    return {"catalogue", "print the catalogue of a library into a PDF", kHelp, RunCatalogue};
}
