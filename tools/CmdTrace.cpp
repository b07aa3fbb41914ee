// glbtool trace: runs a renderer on a recording canvas and prints what it
// drew, one primitive a line.
#include "Commands.h"
#include "Metafile.h"
#include "OptionArgs.h"
#include "Symbols.h"
#include "ToolFiles.h"

#include <cstdio>
#include <functional>

namespace {

const char kHelp[] =
    "usage: glbtool trace FILE --symbol N --mode MODE --points \"x,y;x,y;...\"\n"
    "                     [--scale S] [--scale-y S] [--angle A] [--color C]\n"
    "\n"
    "Draws symbol N of the library FILE with the renderer of MODE on a recording\n"
    "canvas in the 0.01-mm mapping (Y up) and prints one line per primitive, in\n"
    "drawing order:\n"
    "\n"
    "  <op> pen=<color>/<width>/<style>/<mode> brush=<style>/<color> <geometry>\n"
    "\n"
    "  op        polyline, polygon, ellipse, rectangle, pixel, text, image\n"
    "  colours   decimal Windows colour values 0x00BBGGRR\n"
    "  width     pen width in logical units (0.01 mm)\n"
    "  styles    pen solid or clear; pen mode copy, xor or mask; brush solid,\n"
    "            clear, horizontal, vertical, fdiagonal, bdiagonal, cross,\n"
    "            diagcross or pattern, as in effect when the primitive was drawn\n"
    "  geometry  pts=x,y;x,y;... for polylines and polygons, box=x1,y1,x2,y2 as\n"
    "            passed for ellipses and rectangles, at=x,y color=C for pixels,\n"
    "            at=x,y text=\"...\" for text\n"
    "\n"
    "The canvas starts as a new one: pen black, width 1, solid, copy; brush\n"
    "solid white.\n"
    "\n"
    "Modes:\n"
    "  point   the symbol as a point sign on each of --points (logical units);\n"
    "          --scale (default 1), --scale-y (default: --scale), --angle in\n"
    "          degrees clockwise (default 0), --color overrides the colours\n"
    "          when above 0 (decimal or 0x hexadecimal; default 0)\n"
    "  line, area1, area2   not available yet\n"
    "\n"
    "A symbol index that the renderer ignores prints nothing and exits 0. A bad\n"
    "option, a missing file or an unreadable library is reported on one line\n"
    "with exit code 1.\n";

// Options of every mode; each mode reads the ones it needs.
const QStringList kValueOptions = {"symbol", "mode", "points", "scale", "scale-y", "angle", "color"};
const QStringList kFlags = {};

using TTraceDraw = std::function<void(const TGisSymbols&, TCanvas&, const TOptionArgs&)>;

void TracePoint(const TGisSymbols& library, TCanvas& canvas, const TOptionArgs& options)
{
    const double scaleX = options.Double("scale", 1);
    DrawPointSymbol(library, canvas, options.Points("points"), options.Int("symbol", 0), options.Color("color", 0),
                    scaleX, options.Double("scale-y", scaleX), options.Double("angle", 0));
}

struct TTraceMode {
    const char* Name;
    TTraceDraw Draw;  // empty: not available yet
};

const TTraceMode kModes[] = {
    {"point", TracePoint},
    {"line", {}},
    {"area1", {}},
    {"area2", {}},
};

int RunTrace(const QStringList& args)
{
    const TOptionArgs options(args, kValueOptions, kFlags);
    if (options.Positional().size() != 1)
        return Fail("trace: expects one library FILE (see glbtool trace --help)");
    const QString file = options.Positional()[0];
    options.Required("symbol");
    options.Int("symbol", 0);
    const QString modeName = options.Text("mode", "point");
    const TTraceMode* mode = nullptr;
    for (const TTraceMode& m : kModes)
        if (modeName == m.Name)
            mode = &m;
    if (!mode)
        return Fail(QString("trace: unknown mode '%1' (point, line, area1 or area2)").arg(modeName));
    if (!mode->Draw)
        return Fail(QString("trace: mode '%1' is not available").arg(modeName));

    TGisSymbols library;
    const TFileResult read = ReadLibrary(LocalName(file), library, false);
    if (!read.Ok)
        return FileFailure("trace", file, read);

    TMetafile picture;
    {
        TMetafileCanvas canvas(picture);
        canvas.SetMapMode(TMapMode::HiMetric);
        mode->Draw(library, canvas, options);
    }
    for (const QString& line : picture.TraceLines())
        std::fputs((line + '\n').toUtf8().constData(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return Fail("trace: cannot write to standard output");
    return 0;
}

int RunTraceChecked(const QStringList& args)
{
    try {
        return RunTrace(args);
    } catch (const EUsageError& e) {
        return Fail(QString("trace: %1").arg(QString::fromUtf8(e.what())));
    }
}

}  // namespace

TCommand TraceCommand()
{
    return {"trace", "print what a renderer draws for a symbol", kHelp, RunTraceChecked};
}
