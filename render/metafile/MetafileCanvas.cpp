/*
 * Turns drawing calls into entries of the target picture's tables. Each primitive first resolves
 * the canvas state to an index in States, then appends its points to one shared array and a record
 * that refers to both. Texts and images go into tables of their own, and the record's value is
 * their index; for a pixel it is the colour itself. Indexes rather than pointers link the tables,
 * so they can grow while recording.
 */
#include "render/metafile/Metafile.h"

#include "render/canvas/CanvasText.h"
#include "render/metafile/MetafileRecords.h"

#include <algorithm>

namespace {

// Patterns are compared by QImage cache key, not by pixels, which is cheap; equal pictures with
// different keys merely cost an extra state.
bool SameState(const TRecordState& r, const TCanvasState& c, const std::vector<QImage>& images)
{
    if (!(r.Pen == c.Pen) || r.BrushStyle != c.Brush.Style || r.BrushColor != c.Brush.Color || r.MapMode != c.MapMode ||
        r.GraphicsMode != c.GraphicsMode || r.FillMode != c.FillMode || !(r.Font == c.Font) || r.World != c.World)
        return false;
    if (r.BrushStyle != TBrushStyle::Pattern)
        return true;
    // A negative index marks a pattern brush recorded with a null image.
    if (r.PatternImage < 0)
        return c.Brush.Pattern.isNull();
    return images[std::size_t(r.PatternImage)].cacheKey() == c.Brush.Pattern.cacheKey();
}

}  // namespace

TMetafileCanvas::TMetafileCanvas(TMetafile& target) : TCanvas(target.Reference()), Target(target) {}

TMetafileCanvas::~TMetafileCanvas() = default;

uint32_t TMetafileCanvas::StateFor()
{
    TMetafile::TImpl& m = *Target.Impl;
    // The target may have been assigned another picture since the last call, so the remembered
    // index is checked against the table and its content compared again.
    if (LastState >= 0 && std::size_t(LastState) < m.States.size() &&
        SameState(m.States[std::size_t(LastState)], State, m.Images))
        return uint32_t(LastState);
    // A symbol's strokes take turns with a few states: one of the last few
    // is reused rather than a copy added for every primitive (an area of
    // small copies recorded millions).
    constexpr std::size_t recent = 8;
    // Newest first: with 20 states, indexes 19 down to 12 are looked at. LastState was compared
    // above and is skipped, but still uses one of the eight places.
    for (std::size_t i = m.States.size(), seen = 0; i > 0 && seen < recent; --i, ++seen) {
        if (int64_t(i - 1) != LastState && SameState(m.States[i - 1], State, m.Images)) {
            LastState = int64_t(i - 1);
            return uint32_t(LastState);
        }
    }
    TRecordState s;
    s.Pen = State.Pen;
    s.BrushStyle = State.Brush.Style;
    s.BrushColor = State.Brush.Color;
    if (State.Brush.Style == TBrushStyle::Pattern && !State.Brush.Pattern.isNull()) {
        s.PatternImage = int32_t(m.Images.size());
        // The copy shares its data and cache key with the canvas brush, so SameState recognises
        // the pattern at the next primitive.
        m.Images.push_back(State.Brush.Pattern);
    }
    s.Font = State.Font;
    s.MapMode = State.MapMode;
    s.GraphicsMode = State.GraphicsMode;
    s.World = State.World;
    s.FillMode = State.FillMode;
    m.States.push_back(std::move(s));
    LastState = int64_t(m.States.size() - 1);
    return uint32_t(LastState);
}

namespace {

// Beyond this many the hint is not taken further: a bound far above what is
// drawn would only hold address space.
constexpr std::size_t kMostExpected = std::size_t(1) << 24;

// The start is read before the insert: with 10 points stored, a rectangle gets first 10 and count
// 2, and the next primitive starts at 12.
void Append(TMetafile::TImpl& m, TRecordKind kind, uint32_t state, std::initializer_list<TPoint> pts, int32_t value = 0)
{
    const auto first = uint32_t(m.Points.size());
    m.Points.insert(m.Points.end(), pts);
    m.Records.push_back({kind, state, first, uint32_t(pts.size()), value});
}

}  // namespace

void TMetafileCanvas::ExpectPrimitives(std::size_t primitives, std::size_t points)
{
    // Room reserved and not yet written costs no memory; growing in steps
    // copies every record written so far each time.
    TMetafile::TImpl& m = *Target.Impl;
    // Capping also keeps a huge hint from overflowing the sum. The caps are 16777216 records and
    // twice as many points, on top of what is already stored.
    m.Records.reserve(m.Records.size() + std::min(primitives, kMostExpected));
    m.Points.reserve(m.Points.size() + std::min(points, 2 * kMostExpected));
}

void TMetafileCanvas::Polyline(const std::vector<TPoint>& pts)
{
    TMetafile::TImpl& m = *Target.Impl;
    const uint32_t state = StateFor();
    const auto first = uint32_t(m.Points.size());
    m.Points.insert(m.Points.end(), pts.begin(), pts.end());
    m.Records.push_back({TRecordKind::Polyline, state, first, uint32_t(pts.size()), 0});
}

void TMetafileCanvas::Polygon(const std::vector<TPoint>& pts)
{
    TMetafile::TImpl& m = *Target.Impl;
    const uint32_t state = StateFor();
    const auto first = uint32_t(m.Points.size());
    m.Points.insert(m.Points.end(), pts.begin(), pts.end());
    m.Records.push_back({TRecordKind::Polygon, state, first, uint32_t(pts.size()), 0});
}

void TMetafileCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Append(*Target.Impl, TRecordKind::Ellipse, StateFor(), {{x1, y1}, {x2, y2}});
}

void TMetafileCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Append(*Target.Impl, TRecordKind::Rectangle, StateFor(), {{x1, y1}, {x2, y2}});
}

void TMetafileCanvas::SetPixel(int32_t x, int32_t y, TColor color)
{
    Append(*Target.Impl, TRecordKind::Pixel, StateFor(), {{x, y}}, color);
}

void TMetafileCanvas::TextOut(int32_t x, int32_t y, const QString& text)
{
    TMetafile::TImpl& m = *Target.Impl;
    const uint32_t state = StateFor();
    m.Texts.push_back(text);
    Append(m, TRecordKind::Text, state, {{x, y}}, int32_t(m.Texts.size() - 1));
}

TSize TMetafileCanvas::TextExtent(const QString& text)
{
    return MeasureText(*this, text);
}

void TMetafileCanvas::DrawImage(const TRect& dest, const QImage& image)
{
    TMetafile::TImpl& m = *Target.Impl;
    // StateFor may add a brush pattern to Images, so it runs before this image is pushed; size() -
    // 1 below is then the index of this image.
    const uint32_t state = StateFor();
    m.Images.push_back(image);
    Append(m, TRecordKind::Image, state, {{dest.Left, dest.Top}, {dest.Right, dest.Bottom}},
           int32_t(m.Images.size() - 1));
}
