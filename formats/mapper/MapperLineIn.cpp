// A Mapper line symbol as our line style: one copy of Length holds the main
// line, the borders and the dashes as strokes along the axis (X along the
// line, +Y on its left), and the mid symbol at the copy's middle; the
// copies follow each other every Length.
#include "formats/mapper/MapperReadContext.h"

#include <algorithm>

namespace {

// Used when segment_length is missing, zero or negative, so the copy has a length to step by.
constexpr int64_t kPlainLength = 4000;  // Mapper's own default segment, 4 mm

TGisStroke AxisStroke(int32_t x0, int32_t x1, int32_t y, int32_t colour, int32_t width)
{
    TGisStroke s = MakeStroke(skPolyline, {{x0, y}, {x1, y}});
    s.PenColor = colour;
    s.PenWidth = width;
    return s;
}

// Accepts null and returns null when a level is absent, so callers can pass the result of Child
// straight in and test once.
const TXmlNode* PointSymbolOf(const TXmlNode* holder)
{
    if (!holder)
        return nullptr;
    const TXmlNode* symbol = holder->Child("symbol");
    return symbol ? symbol->Child("point_symbol") : nullptr;
}

}  // namespace

// Gathers pieces from the main line, the borders and the mid symbol, then lets PiecesToStrokes put
// them in drawing order. The copy is centred on the axis origin, so positions along X run from
// -half to ourLength - half.
void ReadLineSymbol(const TXmlNode& line, const TReadContext& context, TGisSymbol& symbol)
{
    const TMapperColour* colour = context.Colour(IntAttr(line, "color", -1));
    const int64_t width = std::max(0, IntAttr(line, "line_width"));
    const bool dashed = BoolAttr(line, "dashed");
    const int64_t dash = std::max(0, IntAttr(line, "dash_length"));
    const int64_t gap = std::max(0, IntAttr(line, "break_length"));
    const int64_t segment = IntAttr(line, "segment_length");
    const TXmlNode* mid = PointSymbolOf(line.Child("mid_symbol"));

    // A dashed line steps by one dash and its gap instead: a dash of 2000 and a break of 500 make
    // a copy of 2500, which is 250 in our units.
    int64_t length = segment > 0 ? segment : kPlainLength;
    if (dashed && dash > 0)
        length = dash + gap;
    const int32_t ourLength = context.Unit(length);
    // Division drops the odd unit: a length of 251 gives 125, so the copy runs from -125 to 126.
    // Ends are therefore computed as ourLength - half, which keeps the full length and leaves no
    // gap between copies.
    const int32_t half = ourLength / 2;
    if (ourLength % 2 != 0)
        context.Note("grid", "half of the copy's length is not a whole 0.01 mm");

    std::vector<TPiece> pieces;
    if (colour && width > 0) {
        if (!colour->Exact)
            context.Note("colour",
                         QString("\"%1\" is defined for print (spot or CMYK) or not opaque; its screen RGB is kept")
                             .arg(colour->Name));
        TPiece main;
        // A dash starts at the copy's left end and leaves the gap at its right: 200 of 250 runs
        // from -125 to 75. An undashed line fills the copy and meets the next one.
        const int32_t end = dashed && dash > 0 ? -half + context.Unit(dash) : ourLength - half;
        main.Stroke = AxisStroke(-half, end, 0, colour->Rgb, context.Unit(width));
        main.Priority = colour->Priority;
        main.Line = true;
        pieces.push_back(main);
        if (IntAttr(line, "cap_style") != 1 || IntAttr(line, "start_offset") > 0 || IntAttr(line, "end_offset") > 0)
            context.Note("caps", "flat, square or pointed caps drawn round");
        if (IntAttr(line, "join_style") != 2)
            context.Note("joins", "miter or bevel joins drawn round");
        if (dashed)
            context.Note("dashes",
                         IntAttr(line, "dashes_in_group", 1) > 1 || BoolAttr(line, "half_outer_dashes")
                             ? QString("dash groups and half outer dashes drawn as single dashes every Length")
                             : QString("dashes stepped by Length instead of fitted to each line"));
    }
    if (const TXmlNode* borders = line.Child("borders")) {
        std::vector<const TXmlNode*> sides;
        for (const TXmlNode& b : borders->Children)
            if (!b.Ours && b.Name == QLatin1String("border") && sides.size() < 2)
                sides.push_back(&b);
        // A single border element describes both sides, so it is used again for the right.
        if (sides.size() == 1)
            sides.push_back(sides.front());
        for (std::size_t i = 0; i < sides.size(); ++i) {
            const TXmlNode& b = *sides[i];
            const TMapperColour* c = context.Colour(IntAttr(b, "color", -1));
            const int64_t w = std::max(0, IntAttr(b, "width"));
            if (!c || w == 0)
                continue;
            // The shift counts from the edge of the main line: a width of 400 and a shift of 100
            // put the border 300 from the axis, at 30 and -30 in our units.
            const int64_t off = width / 2 + IntAttr(b, "shift");
            const int32_t y = context.Unit(i == 0 ? off : -off);  // the first is the left border
            TPiece piece;
            piece.Stroke = AxisStroke(-half, ourLength - half, y, c->Rgb, context.Unit(w));
            piece.Priority = c->Priority;
            piece.Line = true;
            pieces.push_back(piece);
            context.Note("borders", "borders drawn as strokes beside the axis, cut at the corners");
            if (BoolAttr(b, "dashed"))
                context.Note("dashes", "a dashed border drawn solid");
        }
    }
    if (mid) {
        const int n = std::max(1, IntAttr(line, "mid_symbols_per_spot", 1));
        const double distance = IntAttr(line, "mid_symbol_distance");
        // Centres the group on the copy's middle: three symbols 1000 apart stand at -1000, 0 and
        // 1000, two at -500 and 500.
        for (int i = 0; i < n; ++i)
            ReadPointSymbol(*mid, context, (i - (n - 1) / 2.0) * distance, 0, 0, pieces);
        context.Note("mid-symbols", "the mid symbol stepped by Length here instead of fitted to each line");
    }
    if (PointSymbolOf(line.Child("start_symbol")) || PointSymbolOf(line.Child("end_symbol")))
        context.Note("end-symbols", "the start and end symbols are left out");
    if (PointSymbolOf(line.Child("dash_symbol")))
        context.Note("dashes", "the symbol at dash points is left out");

    symbol.Strokes = PiecesToStrokes(std::move(pieces), context);
    // The strokes' own length is dropped, because Length has to remain the step between copies
    // even where a stroke reaches past it; the height does come from the strokes.
    int32_t frameLength = 0;
    FrameOfStrokes(symbol.Strokes, frameLength, symbol.Height);
    symbol.Length = ourLength;
}
