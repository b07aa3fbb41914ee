// glbtool trace: runs a renderer on a recording canvas and prints what it
// drew, one primitive a line.
#include "tools/Commands.h"
#include "render/metafile/Metafile.h"
#include "tools/OptionArgs.h"
#include "render/symbols/Symbols.h"
#include "tools/ToolFiles.h"

#include <cstdio>
#include <functional>

namespace {

// The defaults quoted in this text are typed by hand. They repeat kPreviewFrame (25135,19288),
// kMainWindowSize (1280,826) and the fallbacks passed to Int, Double and Color in the drawing
// functions, so a change to one of those has to be made here too.
const char kHelp[] = "usage: glbtool trace FILE --symbol N [--mode MODE] --points \"x,y;x,y;...\"\n"
                     "                     [--scale S] [--scale-y S] [--angle A] [--color C]\n"
                     "                     [--width W] [--frame W,H] [--draw-all] [--outline]\n"
                     "                     [--use-color] [--mask-size W,H]\n"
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
                     "  line    the symbol repeated along the polyline --points; --color is the\n"
                     "          base line's colour and, above 0, overrides the strokes' colours;\n"
                     "          --width (default 1) is the base line's width, enlarges the symbol\n"
                     "          and, above 1, sets the stroke pens; --frame is the visible area\n"
                     "          in 0.01 mm (default 25135,19288, the editor's preview); --draw-all\n"
                     "          draws every copy and forces the pens to --color and --width.\n"
                     "          Symbols 0 and 33 draw nothing, 1 the base line only, 34 the base\n"
                     "          line and the symbol\n"
                     "  area1   the outline --points filled with copies of the symbol on a grid,\n"
                     "          each stroke kept only when its box lies inside the outline;\n"
                     "          symbols 0 to 7 are the standard hatches in --color. --angle turns\n"
                     "          the outline counter-clockwise about the origin before the fill;\n"
                     "          --outline draws the outline with the canvas pen; --use-color draws\n"
                     "          the strokes in --color; --mask-size is the inside-test raster in\n"
                     "          pixels (default 1280,826)\n"
                     "  area2   the outline filled with a pattern brush made from one tile of the\n"
                     "          symbol, combined with what lies beneath by AND; the same options\n"
                     "          as area1 but --mask-size\n"
                     "\n"
                     "A symbol index that the renderer ignores prints nothing and exits 0. A bad\n"
                     "option, a missing file or an unreadable library is reported on one line\n"
                     "with exit code 1.\n";

// Options of every mode; each mode reads the ones it needs.
const QStringList kValueOptions = {"symbol", "mode",  "points", "scale", "scale-y",
                                   "angle",  "color", "width",  "frame", "mask-size"};
// The drawing functions read these through Has alone: being present on the command line is the
// whole of their meaning.
const QStringList kFlags = {"draw-all", "outline", "use-color"};

using TTraceDraw = std::function<void(const TGisSymbols&, TCanvas&, const TOptionArgs&)>;

// Unlike the line and area modes, this one reads neither --width nor --frame, and giving them
// changes nothing in the drawing.
void TracePoint(const TGisSymbols& library, TCanvas& canvas, const TOptionArgs& options)
{
    // The X scale is read first because it is also the fallback for Y: "--scale 2" alone gives 2
    // and 2, while "--scale 2 --scale-y 3" gives 2 and 3. The other modes do the same.
    const double scaleX = options.Double("scale", 1);
    DrawPointSymbol(library, canvas, options.Points("points"), options.Int("symbol", 0), options.Color("color", 0),
                    scaleX, options.Double("scale-y", scaleX), options.Double("angle", 0));
}

// "W,H": one pair of whole numbers.
TPoint PairOption(const TOptionArgs& options, const QString& name, TPoint fallback)
{
    // An absent option is no error here; the fallback goes back unchecked.
    if (!options.Has(name))
        return fallback;
    const QString text = options.Text(name);
    std::vector<TPoint> pair;
    // A parse that throws leaves the vector empty, so malformed text and a wrong number of pairs
    // both end at the size test below and get the same message, which names this option.
    // "10,20;30,40" parses as two points and is refused there.
    try {
        pair = options.Points(name);
    } catch (const EUsageError&) {
        // The points parser names a list of points; this option takes one pair.
    }
    if (pair.size() != 1)
        throw EUsageError(QString("--%1: '%2' is not a pair W,H").arg(name, text).toStdString());
    return pair[0];
}

// In 0.01 mm, so 251.35 by 192.88 mm.
constexpr TPoint kPreviewFrame{25135, 19288};
// In pixels; only area1 reads it, as the default for --mask-size.
constexpr TPoint kMainWindowSize{1280, 826};

// The frame and the base line's width are read by this mode alone. The frame's X and Y go to the
// renderer as two separate numbers, horizontal extent first.
void TraceLine(const TGisSymbols& library, TCanvas& canvas, const TOptionArgs& options)
{
    const double scaleX = options.Double("scale", 1);
    const TPoint frame = PairOption(options, "frame", kPreviewFrame);
    DrawLineSymbol(library, canvas, options.Points("points"), options.Int("symbol", 0), options.Color("color", 0),
                   options.Int("width", 1), scaleX, options.Double("scale-y", scaleX), frame.X, frame.Y,
                   options.Has("draw-all"));
}

void TraceArea1(const TGisSymbols& library, TCanvas& canvas, const TOptionArgs& options)
{
    const double scaleX = options.Double("scale", 1);
    PairOption(options, "frame", kPreviewFrame);  // checked, though the area fills do not read the frame
    const TPoint mask = PairOption(options, "mask-size", kMainWindowSize);
    std::vector<TPoint> outline = options.Points("points");
    // The braced values are matched by position. The two flags stand side by side and are both
    // bool, so swapping them would still compile and would exchange --outline with --use-color.
    DrawAreaSymbol(library, canvas, outline,
                   {options.Int("symbol", 0), options.Color("color", 0), scaleX, options.Double("scale-y", scaleX),
                    options.Double("angle", 0), options.Has("outline"), options.Has("use-color"), mask.X, mask.Y});
}

// Takes the same values as TraceArea1 up to the flags, without a mask size: a --mask-size given in
// this mode is not read.
void TraceArea2(const TGisSymbols& library, TCanvas& canvas, const TOptionArgs& options)
{
    const double scaleX = options.Double("scale", 1);
    PairOption(options, "frame", kPreviewFrame);  // checked, though the area fills do not read the frame
    std::vector<TPoint> outline = options.Points("points");
    DrawAreaPattern(library, canvas, outline,
                    {options.Int("symbol", 0), options.Color("color", 0), scaleX, options.Double("scale-y", scaleX),
                     options.Double("angle", 0), options.Has("outline"), options.Has("use-color")});
}

// Ties a --mode word to the function that draws it; RunTrace looks the word up and calls the
// function without knowing what the mode needs.
struct TTraceMode {
    const char* Name;
    TTraceDraw Draw;  // empty: not available yet
};

// A new mode needs a row here, and its name also in kHelp and in the unknown-mode message of
// RunTrace, which spell the names out.
const TTraceMode kModes[] = {
    {"point", TracePoint},
    {"line", TraceLine},
    {"area1", TraceArea1},
    {"area2", TraceArea2},
};

// Goes from cheap checks to costly work: arguments, mode, library, drawing, printing. EUsageError
// is not caught here, so one thrown by PairOption in a drawing function passes on to the caller.
// As the printing comes after the drawing, no primitive has been printed by then.
int RunTrace(const QStringList& args)
{
    const TOptionArgs options(args, kValueOptions, kFlags);
    if (options.Positional().size() != 1)
        return Fail("trace: expects one library FILE (see glbtool trace --help)");
    const QString file = options.Positional()[0];
    // This call and the next are made for their checks alone, and their results are dropped. They
    // come before the library is read, so that the fallback 0 in the drawing functions does not
    // stand in for a forgotten --symbol.
    options.Required("symbol");
    options.Int("symbol", 0);
    const QString modeName = options.Text("mode", "point");
    const TTraceMode* mode = nullptr;
    // The names are compared exactly, so "Line" is unknown while "line" is found. The pointer
    // stays valid because the table is a constant of the whole program.
    for (const TTraceMode& m : kModes)
        if (modeName == m.Name)
            mode = &m;
    if (!mode)
        return Fail(QString("trace: unknown mode '%1' (point, line, area1 or area2)").arg(modeName));
    // Calling an empty std::function would throw std::bad_function_call, hence the test before
    // use.
    if (!mode->Draw)
        return Fail(QString("trace: mode '%1' is not available").arg(modeName));

    TGisSymbols library;
    const TFileResult read = ReadLibrary(LocalName(file), library, false);
    if (!read.Ok)
        return FileFailure("trace", file, read);
    // A library can be read with a warning; the trace then goes on and still draws.
    PrintReadWarning("trace", read);

    // Declared outside the block below because the canvas records into it: the canvas is gone at
    // the closing brace, and the finished recording is read only after that.
    TMetafile picture;
    {
        TMetafileCanvas canvas(picture);
        // Set before the renderer runs, so that its coordinates count as 0.01 mm with Y up.
        canvas.SetMapMode(TMapMode::HiMetric);
        mode->Draw(library, canvas, options);
    }
    for (const QString& line : picture.TraceLines())
        std::fputs((line + '\n').toUtf8().constData(), stdout);
    return FinishStandardOutput("trace");
}

}  // namespace

// Leaves Draws at its default of true and DrawsWith unset, so the command runs in a GUI
// application.
TCommand TraceCommand()
{
    return {"trace", "print what a renderer draws for a symbol", kHelp, RunTrace};
}
