// A Mapper area symbol as our tile of Length x Height: the solid fill as a
// rectangle over the whole tile, line patterns as one line per tile, point
// patterns as the point symbol once per tile, shifted by its offsets.
#include "formats/mapper/MapperReadContext.h"

#include <algorithm>
#include <cmath>

namespace {

// In the source's thousandths of a millimetre; context.Unit turns such values into the tile's
// units of 0.01 mm.
constexpr int64_t kSolidTile = 5000;  // 5 mm: any size fills alike

// One repeat of a pattern in units of 0.01 mm. A tile may have a size but no pieces.
struct TTile {
    int32_t Length = 0;
    int32_t Height = 0;
    std::vector<TPiece> Pieces;
};

bool Near(double a, double b)
{
    // In radians, about 0.006 degrees: enough to absorb the rounding of an angle written as
    // decimal text.
    return std::abs(a - b) < 1e-4;
}

// Where a pattern's offset puts its line in a tile of `size`: within
// -size/2 .. size/2.
int32_t Wrap(int32_t offset, int32_t size)
{
    // A spacing of zero would otherwise divide by zero below.
    if (size <= 0)
        return 0;
    // The remainder keeps the sign of `offset` and is smaller than `size`, so one shift is enough:
    // 130 in a tile of 50 leaves 30, which becomes -20.
    int32_t v = offset % size;
    if (v > size / 2)
        v -= size;
    if (v < -size / 2)
        v += size;
    return v;
}

TTile LinePatternTile(const TXmlNode& p, const TReadContext& context)
{
    TTile tile;
    const TMapperColour* colour = context.Colour(IntAttr(p, "color", -1));
    const int64_t spacing = IntAttr(p, "line_spacing");
    double angle = std::fmod(RealAttr(p, "angle"), M_PI);
    // fmod keeps the sign, and a line looks the same after half a turn: -45 degrees becomes 135.
    if (angle < 0)
        angle += M_PI;
    const int32_t s = context.Unit(spacing);
    const int32_t offset = context.Unit(IntAttr(p, "line_offset"));
    TPiece piece;
    piece.Line = true;
    piece.Priority = colour ? colour->Priority : 0;
    // An angle written slightly short of pi, such as 3.14159, is not folded to 0 and has to be
    // recognised as horizontal here.
    if (Near(angle, 0) || Near(angle, M_PI)) {
        tile.Length = s;
        tile.Height = s;
        const int32_t y = -Wrap(offset, s);
        // The second end is s - s / 2 so that an odd size is spanned in full: 25 runs from -12 to
        // 13, and the lines of neighbouring tiles meet.
        piece.Stroke = MakeStroke(skPolyline, {{-s / 2, y}, {s - s / 2, y}});
    } else if (Near(angle, M_PI / 2)) {
        tile.Length = s;
        tile.Height = s;
        const int32_t x = Wrap(offset, s);
        piece.Stroke = MakeStroke(skPolyline, {{x, -s / 2}, {x, s - s / 2}});
    } else {
        // A slanted line crosses the tile corner to corner; the tile's
        // sides are rounded, so the angle is close, not exact.
        const double lx = double(spacing) / std::abs(std::sin(angle));
        // Parallel lines d apart cut a horizontal every d / sin and a vertical every d / cos, so a
        // tile of that size holds one line as its diagonal. A spacing of 600 at 45 degrees gives
        // sides of 849, about 85 units. The branches above have taken the angles at which a
        // divisor would be near zero.
        const double ly = double(spacing) / std::abs(std::cos(angle));
        tile.Length = context.Unit(std::llround(lx));
        tile.Height = context.Unit(std::llround(ly));
        context.Note("area",
                     "a slanted line pattern laid in a tile of whole 0.01 mm: angle and spacing close, not exact");
        const int32_t hx = tile.Length / 2;
        const int32_t hy = tile.Height / 2;
        // Mapper's angle turns counter-clockwise on the page.
        if (angle < M_PI / 2)
            piece.Stroke = MakeStroke(skPolyline, {{-hx, -hy}, {hx, hy}});
        else
            piece.Stroke = MakeStroke(skPolyline, {{-hx, hy}, {hx, -hy}});
        if (offset != 0)
            context.Note("area", "the offset of a slanted line pattern is left out");
    }
    // Left only now, with the size already set: even without a line to draw, the first tile sets
    // the repeat of the whole symbol.
    if (!colour)
        return tile;
    if (!colour->Exact)
        context.Note("colour",
                     QString("\"%1\" is defined for print (spot or CMYK) or not opaque; its screen RGB is kept")
                         .arg(colour->Name));
    // The pen is set after the branches because each of them replaces the whole stroke.
    piece.Stroke.PenColor = colour->Rgb;
    piece.Stroke.PenWidth = context.Unit(std::max(0, IntAttr(p, "line_width")));
    tile.Pieces.push_back(piece);
    return tile;
}

TTile PointPatternTile(const TXmlNode& p, const TReadContext& context)
{
    TTile tile;
    double angle = std::fmod(RealAttr(p, "angle"), M_PI);
    if (angle < 0)
        angle += M_PI;
    const int64_t along = IntAttr(p, "offset_along_line");
    const int64_t across = IntAttr(p, "line_offset");
    int32_t length = context.Unit(IntAttr(p, "point_distance"));
    int32_t height = context.Unit(IntAttr(p, "line_spacing"));
    // The offsets stay in thousandths of a millimetre, while length and height are already in
    // units of 0.01 mm.
    double dx = double(along);
    double dy = double(across);
    double turn = 0;
    if (Near(angle, M_PI / 2)) {
        // A quarter turn swaps the tile's sides and takes the offset (along, across) to (across,
        // -along): a tile of 100 x 200 becomes 200 x 100, and (300, 100) becomes (100, -300).
        std::swap(length, height);
        std::swap(dx, dy);
        dy = -dy;
        turn = -M_PI / 2;
    } else if (!Near(angle, 0)) {
        context.Note("area", "a point pattern at an angle laid out unturned");
    }
    tile.Length = length;
    tile.Height = height;
    const TXmlNode* symbol = p.Child("symbol");
    const TXmlNode* point = symbol ? symbol->Child("point_symbol") : nullptr;
    if (point) {
        // The offsets move the points within the tile, as the tile repeats.
        const double wx = length > 0 ? std::remainder(dx, double(length) * 10) : 0;
        // The factor 10 brings the side to the offset's unit. The remainder lies within half a
        // tile either way: 700 in a tile of 100 units (1000) becomes -300. A side of zero is kept
        // out, as it would give NaN.
        const double wy = height > 0 ? std::remainder(dy, double(height) * 10) : 0;
        ReadPointSymbol(*point, context, wx, wy, turn, tile.Pieces);
    }
    return tile;
}

}  // namespace

void ReadAreaSymbol(const TXmlNode& area, const TReadContext& context, TGisSymbol& symbol)
{
    std::vector<TTile> tiles;
    int patterns = 0;
    for (const TXmlNode& p : area.Children) {
        if (p.Ours || p.Name != QLatin1String("pattern"))
            continue;
        // Counted before the type is looked at, so a pattern of another type adds no tile but
        // still agrees with the file's own count below.
        ++patterns;
        const int type = IntAttr(p, "type");
        if (type == 1)
            tiles.push_back(LinePatternTile(p, context));
        else if (type == 2)
            tiles.push_back(PointPatternTile(p, context));
    }
    // Checked only where the file gives a count; the exception leaves `symbol` untouched, as it is
    // filled in at the very end.
    if (area.Has("patterns") && IntAttr(area, "patterns") != patterns)
        throw TMapperError(QString("line %1: %2 patterns counted, %3 given")
                               .arg(area.Line)
                               .arg(IntAttr(area, "patterns"))
                               .arg(patterns));

    // A symbol has a single repeat, so the first pattern's tile sets it for the fill and for all
    // later patterns.
    TTile all;
    if (!tiles.empty()) {
        all.Length = tiles.front().Length;
        all.Height = tiles.front().Height;
    } else {
        all.Length = context.Unit(kSolidTile);
        all.Height = all.Length;
    }
    if (const TMapperColour* fill = context.Colour(IntAttr(area, "inner_color", -1))) {
        if (!fill->Exact)
            context.Note("colour",
                         QString("\"%1\" is defined for print (spot or CMYK) or not opaque; its screen RGB is kept")
                             .arg(fill->Name));
        TPiece piece;
        const int32_t hx = all.Length / 2;
        const int32_t hy = all.Height / 2;
        // The far corner is reached by the full length and height, so odd sizes leave no gap: a
        // length of 85 runs from -42 to 43.
        piece.Stroke = MakeStroke(skRectangle, {{-hx, hy}, {all.Length - hx, hy - all.Height}});
        piece.Stroke.BrushStyle = 0;
        piece.Stroke.BrushColor = fill->Rgb;
        piece.Stroke.PenColor = fill->Rgb;
        piece.Stroke.PenWidth = 0;
        piece.Priority = fill->Priority;
        all.Pieces.push_back(piece);
    }
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // The sizes must agree exactly: horizontal and vertical lines both 0.5 mm apart share a
        // tile of 50 x 50, but with the second at 0.6 mm its 60 x 60 tile is dropped and noted.
        if (tiles[i].Length != all.Length || tiles[i].Height != all.Height) {
            context.Note("area", "a pattern with another repeat than the first is left out");
            continue;
        }
        all.Pieces.insert(all.Pieces.end(), tiles[i].Pieces.begin(), tiles[i].Pieces.end());
    }
    symbol.Strokes = PiecesToStrokes(std::move(all.Pieces), context);
    symbol.Length = all.Length;
    symbol.Height = all.Height;
}
