// Reads a Windows metafile (placeable or not) into a TMetafile in the
// 0.01-mm mapping: the records this program writes, and the common records
// other programs write for the same primitives (MOVETO/LINETO, POLYPOLYGON,
// EXTTEXTOUT, DIB block copies, window origin and extent, SAVEDC/RESTOREDC).
// Records it does not draw (regions, palettes, clipping, escapes) are
// skipped; object creation is still counted so that object indices match.
#include "render/metafile/MetafileRecords.h"
#include "platform/TaskControl.h"

#include "render/canvas/CanvasText.h"
#include "render/geometry/Numbers.h"
#include "library/Cp1251.h"
#include "render/metafile/WmfDib.h"
#include "render/metafile/WmfFormat.h"

#include <QFile>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <variant>

namespace {

using namespace wmf;

// One record as it lies in the file. Params points into the file's bytes without owning them, so a
// record is usable only while the mapping or the copy in ReadWmf lives.
struct TRawRecord {
    uint16_t Function;
    const uint8_t* Params;
    std::size_t Size;  // bytes of parameters
};

// The pen as the file states it. Width stays in logical units and is scaled in Select, with the
// window in force when something is drawn.
struct TPenObject {
    uint16_t Style;
    int16_t Width;
    TColor Color;
};
struct TBrushObject {
    TBrushStyle Style;
    TColor Color;
    QImage Pattern;
};
// Height is in logical units; DrawText drops its sign.
struct TFontObject {
    int16_t Height;
    uint8_t Charset;
    QString Name;
};
// Fills the slot of an object the reader does not use. Unlike std::monostate, which marks a free
// slot, it keeps the slot taken; selecting it changes nothing.
struct TOtherObject {};
using TObject = std::variant<std::monostate, TPenObject, TBrushObject, TFontObject, TOtherObject>;

// What SAVEDC keeps.
struct TDcState {
    // The defaults apply until the file selects its own objects: a solid black one-pixel pen and a
    // solid white brush.
    TPenObject Pen{PsSolid, 0, clBlack};
    TBrushObject Brush{TBrushStyle::Solid, clWhite, {}};
    TFontObject Font{0, AnsiCharset, {}};
    TColor TextColor = clBlack;
    uint16_t TextAlign = 0;
    TPenMode Mode = TPenMode::Copy;
    TFillMode Fill = TFillMode::Alternate;
    QPointF WindowOrg;
    QPointF WindowExt;
};

// error may be null; the message is then dropped.
QString Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return text;
}

// Keeps the three colour bytes and drops the top one, so 0x020000FF becomes 0x0000FF.
TColor ColorRef(uint32_t v)
{
    return TColor(v & 0xFFFFFF);
}

TBrushStyle HatchStyle(uint16_t hatch)
{
    switch (hatch) {
    case HsHorizontal: return TBrushStyle::Horizontal;
    case HsVertical: return TBrushStyle::Vertical;
    case HsFDiagonal: return TBrushStyle::FDiagonal;
    case HsBDiagonal: return TBrushStyle::BDiagonal;
    case HsCross: return TBrushStyle::Cross;
    default: return TBrushStyle::DiagCross;
    }
}

// Only the Russian charset is read as code page 1251; text in other charsets is read as Latin-1,
// one character for each byte.
QString DecodeText(const QByteArray& bytes, uint8_t charset)
{
    if (charset == RussianCharset) {
        const std::string utf8 = Cp1251ToUtf8(bytes.constData(), std::size_t(bytes.size()));
        return QString::fromStdString(utf8);
    }
    return QString::fromLatin1(bytes);
}

// Replays WMF records onto a canvas. State records only change Dc or the object table; drawing
// records map their coordinates, hand Dc to the canvas through Select and then draw. LineTo is the
// exception: its points gather in Line until another kind of record, or Finish, draws them as one
// polyline.
class TWmfInterpreter {
public:
    // The default window is also the current one at the start, so the scale is exactly the given
    // unit until the file sets another extent.
    TWmfInterpreter(TMetafile& picture, double unitX, double unitY, QPointF defaultOrg, QPointF defaultExt,
                    bool fixedUnit)
        : Canvas(picture), FixedUnit(fixedUnit), UnitX(unitX), UnitY(unitY), DefaultExt(defaultExt)
    {
        Canvas.SetMapMode(TMapMode::HiMetric);
        Dc.WindowOrg = defaultOrg;
        Dc.WindowExt = defaultExt;
    }

    // Records one at a time, then Finish: the file's records are not
    // gathered first, which for a fine pattern's picture cost as much as
    // the file again.
    void Feed(const TRawRecord& r)
    {
        // The pending line must be drawn before the record is interpreted, since that record may
        // select another pen or change the window that scales the pen's width.
        if (r.Function != LineTo)
            FlushLine();
        Interpret(r);
    }
    // Without this call, a run of LineTo with no other record after it would be lost.
    void Finish() { FlushLine(); }
    void Expect(std::size_t primitives, std::size_t points) { Canvas.ExpectPrimitives(primitives, points); }

private:
    TMetafileCanvas Canvas;
    // Set when the unit came from our own comment; window extents then have no effect on the
    // scale.
    bool FixedUnit;
    double UnitX, UnitY;  // 0.01 mm per unit of the default window
    QPointF DefaultExt;
    TDcState Dc;
    std::vector<TDcState> Saved;
    // A position in this table is the object index the file uses, so entries are never moved or
    // erased, only emptied and reused.
    std::vector<TObject> Objects;
    // Kept in logical units and mapped only when a line starts from it.
    QPointF Current;
    // Already mapped, so a later change of window does not move these points.
    std::vector<TPoint> Line;

    // 0.01 mm per logical unit: the current window maps onto the default
    // window (the placeable bounding box, or the first window extent).
    double ScaleX() const
    {
        // Without both extents there is no ratio to form, and the plain unit holds.
        if (FixedUnit || DefaultExt.x() == 0 || Dc.WindowExt.x() == 0)
            return UnitX;
        // With a unit of 10, a default width of 1000 and a current extent of 2000, one logical
        // unit is 5, and the 2000 units still span 10000. Signs are kept: an extent of the
        // opposite sign to the default mirrors the axis.
        return UnitX * DefaultExt.x() / Dc.WindowExt.x();
    }
    double ScaleY() const
    {
        if (FixedUnit || DefaultExt.y() == 0 || Dc.WindowExt.y() == 0)
            return UnitY;
        return UnitY * DefaultExt.y() / Dc.WindowExt.y();
    }

    // y is negated because it grows downwards in the default window and upwards in the 0.01-mm
    // mapping. With the origin at 0 and 2540/96 per unit, (96, 96) becomes (2540, -2540).
    TPoint Map(int16_t x, int16_t y) const
    {
        // Saturating: a window extent of 1 can scale a 16-bit coordinate
        // beyond the int32 range.
        return {RoundHalfEven((x - Dc.WindowOrg.x()) * ScaleX()), RoundHalfEven(-((y - Dc.WindowOrg.y()) * ScaleY()))};
    }

    // Hands pen, brush and fill mode from Dc to the canvas. Records that select objects do not
    // touch the canvas, so this must run before each primitive is drawn.
    void Select()
    {
        TPenState pen;
        pen.Color = Dc.Pen.Color;
        // Width 0 is the one-pixel pen; the canvas's own one-pixel width is 1.
        pen.Width = std::max(1, RoundHalfEven(std::abs(Dc.Pen.Width * ScaleX())));
        // The low four bits hold the line style; every style but the null pen, dashes included, is
        // drawn solid.
        pen.Style = (Dc.Pen.Style & 0x0F) == PsNull ? TPenStyle::Clear : TPenStyle::Solid;
        pen.Mode = Dc.Mode;
        Canvas.SetPen(pen);
        TBrushState brush;
        brush.Style = Dc.Brush.Style;
        brush.Color = Dc.Brush.Color;
        brush.Pattern = Dc.Brush.Pattern;
        Canvas.SetBrush(brush);
        Canvas.SetPolyFillMode(Dc.Fill);
    }

    void FlushLine()
    {
        if (Line.size() >= 2) {
            Select();
            Canvas.Polyline(Line);
        }
        Line.clear();
    }

    // Takes the lowest free slot, as Windows numbers metafile objects: after creating three
    // objects and deleting index 1, the next one gets index 1 again. Each creating record must end
    // up here, even one that cannot be read, or the indices after it would shift.
    void AddObject(TObject object)
    {
        auto it = std::find_if(Objects.begin(), Objects.end(),
                               [](const TObject& o) { return std::holds_alternative<std::monostate>(o); });
        if (it == Objects.end())
            Objects.push_back(std::move(object));
        else
            *it = std::move(object);
    }

    std::vector<TPoint> ReadPoints(TReader& in, std::size_t count) const
    {
        std::vector<TPoint> pts;
        // A point takes four bytes. If they are not all there the result is empty, so that a shape
        // is drawn whole or not at all.
        if (!in.Has(count * 4))
            return pts;
        pts.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const int16_t x = in.I16();
            const int16_t y = in.I16();
            pts.push_back(Map(x, y));
        }
        return pts;
    }

    // Draws bytes at a logical position with the font, colour and alignment of Dc. The font must
    // be set on the canvas before TextExtent, as the alignment depends on the measured size.
    void DrawText(int16_t x, int16_t y, const QByteArray& bytes)
    {
        TFontState font;
        font.Name = Dc.Font.Name;
        const double heightHmm = std::abs(Dc.Font.Height * ScaleY());
        // The lower limit of 1 gives a font of height 0, such as the default one, a usable size.
        font.Size = std::max(1, RoundHalfEven(heightHmm * 72.0 / Canvas.Resolution().FontDpi));
        font.Color = Dc.TextColor;
        Select();
        Canvas.SetFont(font);
        const QString text = DecodeText(bytes, Dc.Font.Charset);
        TPoint at = Map(x, y);
        // Our texts are placed by their top-left corner; other alignments
        // are brought to it with the measured extent.
        const uint16_t align = Dc.TextAlign;
        if (align & 0x0006) {
            const TSize size = Canvas.TextExtent(text);
            // Both bits together mean centred, 0x0002 alone means right-aligned. For a text 300
            // wide the left edge moves by 150 or by 300.
            at.X -= (align & 0x0006) == 0x0006 ? size.cx / 2 : ((align & 0x0002) ? size.cx : 0);
        }
        if (align & 0x0018) {
            const TSize size = Canvas.TextExtent(text);
            // y grows upwards here, so adding lifts the top edge: by the full height for bottom
            // alignment, by 0.8 of it as an estimate of the baseline otherwise.
            at.Y += (align & 0x0018) == 0x0008 ? size.cy : RoundHalfEven(size.cy * 0.8);
        }
        Canvas.TextOut(at.X, at.Y, text);
    }

    void DrawDib(int16_t xDst, int16_t yDst, int16_t wDst, int16_t hDst, int16_t xSrc, int16_t ySrc, int16_t wSrc,
                 int16_t hSrc, const uint8_t* dib, std::size_t size)
    {
        // Bytes that do not decode skip the record and leave the picture as it was.
        QImage image = DibToImage(dib, size);
        if (image.isNull())
            return;
        const QRect source(xSrc, ySrc, wSrc, hSrc);
        // Copies only when a part of the image is asked for; a source size of zero or less draws
        // the whole image.
        if (wSrc > 0 && hSrc > 0 && source != image.rect())
            image = image.copy(source);
        Select();
        const TPoint a = Map(xDst, yDst);
        // The sum of two 16-bit values is an int and may leave the 16-bit range: 30000 + 10000 is
        // held at 32767, where a plain cast would wrap to -25536.
        const TPoint b =
            Map(int16_t(std::clamp(xDst + wDst, -32768, 32767)), int16_t(std::clamp(yDst + hDst, -32768, 32767)));
        Canvas.DrawImage(TRect{a.X, a.Y, b.X, b.Y}, image);
    }

    // Carries out one record through a reader bounded to that record's parameters. Functions
    // without a case have no effect.
    void Interpret(const TRawRecord& r)
    {
        TReader in{r.Params, r.Size, 0, false};
        switch (r.Function) {
        case SetWindowOrg: {
            // WMF stores parameters last to first, so y comes before x. Declarators are evaluated
            // from left to right, which makes their order here, and in the cases below, part of
            // the file format.
            const int16_t y = in.I16(), x = in.I16();
            if (!in.Failed)
                Dc.WindowOrg = QPointF(x, y);
            return;
        }
        case SetWindowExt: {
            const int16_t y = in.I16(), x = in.I16();
            // A zero extent is ignored and the previous window stays, as no scale could be formed
            // from it.
            if (!in.Failed && x != 0 && y != 0)
                Dc.WindowExt = QPointF(x, y);
            return;
        }
        case OffsetWindowOrg: {
            const int16_t y = in.I16(), x = in.I16();
            if (!in.Failed)
                Dc.WindowOrg += QPointF(x, y);
            return;
        }
        case ScaleWindowExt: {
            const int16_t yDen = in.I16(), yNum = in.I16(), xDen = in.I16(), xNum = in.I16();
            // The denominators divide, and a zero numerator would make the extent zero, so all
            // four must be non-zero. The extent is a double, so repeated scaling loses no whole
            // units.
            if (!in.Failed && yDen && xDen && yNum && xNum)
                Dc.WindowExt = QPointF(Dc.WindowExt.x() * xNum / xDen, Dc.WindowExt.y() * yNum / yDen);
            return;
        }
        case SetRop2: {
            const uint16_t rop = in.U16();
            // Raster operations other than XOR and mask are drawn as plain copy.
            Dc.Mode = rop == R2XorPen ? TPenMode::Xor : rop == R2MaskPen ? TPenMode::Mask : TPenMode::Copy;
            return;
        }
        case SetPolyFillMode: Dc.Fill = in.U16() == Winding ? TFillMode::Winding : TFillMode::Alternate; return;
        case SetTextColor: Dc.TextColor = ColorRef(in.U32()); return;
        case SetTextAlign: Dc.TextAlign = in.U16(); return;
        case SaveDc:
            // The limit bounds the memory a file can take by saving states; beyond it nothing more
            // is kept.
            if (Saved.size() < 1024)
                Saved.push_back(Dc);
            return;
        case RestoreDc: {
            const int16_t n = in.I16();
            // A negative number counts back from the latest state, a positive one from the first.
            // With three saved, -1 gives index 2 and 1 gives index 0; 0 gives -1 and is ignored.
            // The restored state and those above it are then dropped.
            const int64_t index = n < 0 ? int64_t(Saved.size()) + n : int64_t(n) - 1;
            if (index >= 0 && index < int64_t(Saved.size())) {
                Dc = Saved[std::size_t(index)];
                Saved.resize(std::size_t(index));
            }
            return;
        }
        case CreatePenIndirect: {
            TPenObject pen;
            pen.Style = in.U16();
            pen.Width = in.I16();
            // The width is stored as a point; its y part has no use but must be read to reach the
            // colour.
            in.I16();
            pen.Color = ColorRef(in.U32());
            // A truncated pen still takes its slot.
            AddObject(in.Failed ? TObject(TOtherObject{}) : TObject(pen));
            return;
        }
        case CreateBrushIndirect: {
            const uint16_t style = in.U16();
            const TColor color = ColorRef(in.U32());
            const uint16_t hatch = in.U16();
            // Styles other than null and hatched become a solid brush of the given colour.
            TBrushObject brush{TBrushStyle::Solid, color, {}};
            if (style == BsNull)
                brush = {TBrushStyle::Clear, clWhite, {}};
            else if (style == BsHatched)
                brush.Style = HatchStyle(hatch);
            AddObject(brush);
            return;
        }
        case DibCreatePatternBrush: {
            const uint16_t style = in.U16();
            in.U16();
            // Starts as a clear brush, so a pattern that cannot be used fills nothing. The DIB
            // begins right after the two words read above.
            TBrushObject brush{TBrushStyle::Clear, clWhite, {}};
            if (!in.Failed && style != BsPattern) {
                brush.Pattern = DibToImage(r.Params + in.Pos, r.Size - in.Pos);
                if (!brush.Pattern.isNull())
                    brush.Style = TBrushStyle::Pattern, brush.Color = clBlack;
            }
            AddObject(brush);
            return;
        }
        case CreateFontIndirect: {
            TFontObject font;
            font.Height = in.I16();
            // Passes over width, escapement, orientation and weight (8 bytes) and the italic,
            // underline and strikeout flags (3 bytes), none of which is carried over.
            in.Skip(11);
            font.Charset = in.U8();
            in.Skip(4);
            const std::size_t start = in.Pos;
            std::size_t end = start;
            // The name ends at a zero byte, after 32 bytes or at the end of the record, whichever
            // comes first.
            while (end < r.Size && end - start < 32 && r.Params[end])
                ++end;
            if (start <= r.Size)
                font.Name =
                    QString::fromLatin1(reinterpret_cast<const char*>(r.Params + start), qsizetype(end - start));
            AddObject(font);
            return;
        }
        case CreatePalette:
        case CreatePatternBrush:
        case CreateRegion: AddObject(TOtherObject{}); return;
        case SelectObject: {
            const uint16_t index = in.U16();
            if (in.Failed || index >= Objects.size())
                return;
            // The object is copied into Dc, so deleting it or reusing its slot later leaves the
            // current selection intact. A free slot or a placeholder matches no branch.
            const TObject& o = Objects[index];
            if (auto* pen = std::get_if<TPenObject>(&o))
                Dc.Pen = *pen;
            else if (auto* brush = std::get_if<TBrushObject>(&o))
                Dc.Brush = *brush;
            else if (auto* font = std::get_if<TFontObject>(&o))
                Dc.Font = *font;
            return;
        }
        case DeleteObject: {
            const uint16_t index = in.U16();
            // The slot is emptied, not erased, so the objects after it keep their indices.
            if (!in.Failed && index < Objects.size())
                Objects[index] = std::monostate{};
            return;
        }
        case MoveTo: {
            const int16_t y = in.I16(), x = in.I16();
            if (!in.Failed)
                Current = QPointF(x, y);
            return;
        }
        case LineTo: {
            const int16_t y = in.I16(), x = in.I16();
            if (in.Failed)
                return;
            // The first line of a run adds the current position as its start; later ones add only
            // their end.
            if (Line.empty())
                Line.push_back(Map(int16_t(Current.x()), int16_t(Current.y())));
            Line.push_back(Map(x, y));
            Current = QPointF(x, y);
            return;
        }
        case Polyline:
        case Polygon: {
            const int16_t count = in.I16();
            if (count <= 0)
                return;
            const auto pts = ReadPoints(in, std::size_t(count));
            if (pts.empty())
                return;
            Select();
            if (r.Function == Polyline)
                Canvas.Polyline(pts);
            else
                Canvas.Polygon(pts);
            return;
        }
        case PolyPolygon: {
            const uint16_t n = in.U16();
            // All the counts must be present before any is read, since the points follow them.
            if (!in.Has(std::size_t(n) * 2))
                return;
            std::vector<uint16_t> counts(n);
            std::size_t total = 0;
            for (auto& c : counts)
                total += c = in.U16();
            const auto all = ReadPoints(in, total);
            if (all.size() != total || total == 0)
                return;
            Select();
            if (n == 1) {
                Canvas.Polygon(all);
                return;
            }
            // One fill for all rings (so holes stay holes), joined through
            // the first point; then each ring's outline.
            std::vector<TPoint> joined;
            std::size_t at = 0;
            for (uint16_t c : counts) {
                // An empty ring has no first point: all[at] would belong to the next ring or lie
                // past the end.
                if (c == 0)
                    continue;
                // Rings A0 A1 A2 and B0 B1 B2 become A0 A1 A2 A0 A0 B0 B1 B2 B0 A0. The joining
                // edge from A0 to B0 is also walked back, so it cancels out under both fill rules.
                joined.insert(joined.end(), all.begin() + std::ptrdiff_t(at), all.begin() + std::ptrdiff_t(at + c));
                joined.push_back(all[at]);
                joined.push_back(all[0]);
                at += c;
            }
            // The fill is made with a clear pen, as the joining edges would otherwise show as
            // lines. The pen is put back for the outlines.
            const TPenState pen = Canvas.Pen();
            Canvas.SetPenStyle(TPenStyle::Clear);
            Canvas.Polygon(joined);
            Canvas.SetPen(pen);
            if (pen.Style == TPenStyle::Clear)
                return;
            at = 0;
            for (uint16_t c : counts) {
                if (c == 0)
                    continue;
                std::vector<TPoint> ring(all.begin() + std::ptrdiff_t(at), all.begin() + std::ptrdiff_t(at + c));
                // A polyline does not close itself, so the first point is repeated.
                ring.push_back(ring.front());
                Canvas.Polyline(ring);
                at += c;
            }
            return;
        }
        case Ellipse:
        case Rectangle: {
            const int16_t bottom = in.I16(), right = in.I16(), top = in.I16(), left = in.I16();
            if (in.Failed)
                return;
            const TPoint a = Map(left, top), b = Map(right, bottom);
            Select();
            if (r.Function == Ellipse)
                Canvas.Ellipse(a.X, a.Y, b.X, b.Y);
            else
                Canvas.Rectangle(a.X, a.Y, b.X, b.Y);
            return;
        }
        case SetPixel: {
            const TColor color = ColorRef(in.U32());
            const int16_t y = in.I16(), x = in.I16();
            if (in.Failed)
                return;
            const TPoint p = Map(x, y);
            Select();
            Canvas.SetPixel(p.X, p.Y, color);
            return;
        }
        case TextOut: {
            const int16_t length = in.I16();
            if (length <= 0 || !in.Has(std::size_t(length)))
                return;
            const QByteArray bytes(reinterpret_cast<const char*>(r.Params + in.Pos), length);
            // The text is padded to an even length before the position: 5 bytes of text take 6.
            in.Skip(std::size_t(length + (length & 1)));
            const int16_t y = in.I16(), x = in.I16();
            if (!in.Failed)
                DrawText(x, y, bytes);
            return;
        }
        case ExtTextOut: {
            const int16_t y = in.I16(), x = in.I16(), length = in.I16();
            const uint16_t options = in.U16();
            if (options & 0x0006)  // ETO_OPAQUE | ETO_CLIPPED: a rectangle follows
                in.Skip(8);
            // Only the text is read; spacing values after it are ignored.
            if (in.Failed || length <= 0 || !in.Has(std::size_t(length)))
                return;
            DrawText(x, y, QByteArray(reinterpret_cast<const char*>(r.Params + in.Pos), length));
            return;
        }
        case StretchDib: {
            // The raster operation and the colour usage are read past and not used.
            in.U32();
            in.U16();
            const int16_t hSrc = in.I16(), wSrc = in.I16(), ySrc = in.I16(), xSrc = in.I16();
            const int16_t hDst = in.I16(), wDst = in.I16(), yDst = in.I16(), xDst = in.I16();
            if (!in.Failed)
                DrawDib(xDst, yDst, wDst, hDst, xSrc, ySrc, wSrc, hSrc, r.Params + in.Pos, r.Size - in.Pos);
            return;
        }
        case DibStretchBlt: {
            in.U32();
            const int16_t hSrc = in.I16(), wSrc = in.I16(), ySrc = in.I16(), xSrc = in.I16();
            const int16_t hDst = in.I16(), wDst = in.I16(), yDst = in.I16(), xDst = in.I16();
            // With fewer than 40 bytes left the record is taken to carry no bitmap and is skipped.
            // Failed is tested first, so Pos lies within Size and the subtraction cannot wrap.
            if (!in.Failed && r.Size - in.Pos >= 40)
                DrawDib(xDst, yDst, wDst, hDst, xSrc, ySrc, wSrc, hSrc, r.Params + in.Pos, r.Size - in.Pos);
            return;
        }
        case DibBitBlt: {
            in.U32();
            // This record has a single size, which serves as both source and destination: the
            // bitmap is not stretched in logical units.
            const int16_t ySrc = in.I16(), xSrc = in.I16(), h = in.I16(), w = in.I16(), yDst = in.I16(),
                          xDst = in.I16();
            if (!in.Failed && r.Size - in.Pos >= 40)
                DrawDib(xDst, yDst, w, h, xSrc, ySrc, w, h, r.Params + in.Pos, r.Size - in.Pos);
            return;
        }
        default: return;  // escapes, palettes, clipping, viewport: nothing we draw
        }
    }
};

// Our comment, when the file has one: 0.01 mm per unit and the exact frame.
struct TOurComment {
    int32_t Unit = 0;
    int32_t WidthHmm = 0;
    int32_t HeightHmm = 0;
};

// Returns our comment if this record holds one. The 22 bytes asked for are the 10-byte tag and
// three 32-bit values. The conditions read the stream as they go, so their order matters: comment
// function, byte count, then contents. The unit must be positive because it becomes the scale.
std::optional<TOurComment> CommentOf(const TRawRecord& r)
{
    if (r.Function != Escape)
        return std::nullopt;
    TReader in{r.Params, r.Size, 0, false};
    if (in.U16() != MfComment || in.U16() < 22 || !in.Has(22))
        return std::nullopt;
    if (std::memcmp(r.Params + in.Pos, CommentTag, 10) != 0)
        return std::nullopt;
    in.Skip(10);
    TOurComment c;
    c.Unit = in.I32();
    c.WidthHmm = in.I32();
    c.HeightHmm = in.I32();
    if (!in.Failed && c.Unit > 0)
        return c;
    return std::nullopt;
}

}  // namespace

// Checks the headers, walks the records once to validate and measure, settles the frame and the
// unit, then walks them again to draw. A failure in a header or in the first walk returns nothing
// and sets error, before a picture is made.
std::optional<TMetafile> ReadWmf(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(error, file.errorString());
        return std::nullopt;
    }
    // The file is mapped rather than read into a copy; its pages are the
    // page cache's and can be dropped again. A file that cannot be mapped
    // (a pipe, an odd file system) is read whole.
    QByteArray copy;
    const qint64 fileSize = file.size();
    const uchar* mapped = fileSize > 0 ? file.map(0, fileSize) : nullptr;
    if (!mapped)
        copy = file.readAll();
    // The records of both walks point into these bytes, so file and copy must live until drawing
    // is done.
    const uint8_t* data = mapped ? mapped : reinterpret_cast<const uint8_t*>(copy.constData());
    const std::size_t dataSize = mapped ? std::size_t(fileSize) : std::size_t(copy.size());
    TReader in{data, dataSize, 0, false};

    bool placeable = false;
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    uint16_t inch = 96;
    if (in.Has(4) && in.U32() == PlaceableKey) {
        placeable = true;
        in.U16();
        left = in.I16(), top = in.I16(), right = in.I16(), bottom = in.I16();
        inch = in.U16();
        in.U32();
        in.U16();  // checksum: other writers get it wrong, and it guards nothing
        // inch divides below, and equal sides would leave a box without extent.
        if (in.Failed || inch == 0 || right == left || bottom == top) {
            Fail(error, QStringLiteral("not a readable placeable metafile header"));
            return std::nullopt;
        }
    } else {
        // The test for the key may have consumed four bytes; a plain metafile starts with its
        // header at 0.
        in.Pos = 0;
    }
    const uint16_t type = in.U16(), headerWords = in.U16(), version = in.U16();
    // Six header bytes are already read. With nine words, 18 bytes, 12 are skipped; the condition
    // keeps a smaller bogus value from going negative.
    in.Skip(2 * headerWords >= 6 ? 2 * headerWords - 6 : 0);
    if (in.Failed || (type != 1 && type != 2) || headerWords != HeaderWords ||
        (version != 0x0100 && version != 0x0300)) {
        Fail(error, QStringLiteral("not a Windows metafile"));
        return std::nullopt;
    }

    // Two walks over the records: the first checks them and finds what the
    // frame needs (our comment, the first window extent) and how much the
    // picture will hold; the second draws them.
    const std::size_t firstRecord = in.Pos;
    std::optional<TOurComment> comment;
    std::optional<QPoint> firstExt;  // x, y of the first non-zero SetWindowExt
    std::size_t primitives = 0, points = 0;
    // Calls each for every record up to and including the end record. It works on a copy of the
    // reader, so it can run again from the same start.
    const auto walk = [&](const auto& each) {
        TReader r = in;
        r.Pos = firstRecord;
        for (bool ended = false; !ended;) {
            CheckCancel();
            if (!r.Has(6)) {
                Fail(error, QStringLiteral("the metafile is truncated"));
                return false;
            }
            const uint32_t words = r.U32();
            const uint16_t function = r.U16();
            // The size counts 16-bit words, including three for the size and function themselves:
            // 5 words leave 4 bytes of parameters. Testing for less than 3 first keeps the
            // subtraction from wrapping.
            if (words < 3 || !r.Has((std::size_t(words) - 3) * 2)) {
                Fail(error, QStringLiteral("the metafile is truncated or has a bad record size"));
                return false;
            }
            const std::size_t size = (std::size_t(words) - 3) * 2;
            each(TRawRecord{function, r.Data + r.Pos, size});
            r.Skip(size);
            ended = function == Eof;
        }
        return true;
    };
    const bool readable = walk([&](const TRawRecord& r) {
        if (!comment)
            comment = CommentOf(r);
        if (!firstExt && r.Function == SetWindowExt && r.Size >= 4) {
            TReader e{r.Params, r.Size, 0, false};
            const int16_t y = e.I16(), x = e.I16();
            if (x != 0 && y != 0)
                firstExt = QPoint(x, y);
        }
        if (r.Function == Polyline || r.Function == Polygon || r.Function == PolyPolygon || r.Function == LineTo) {
            ++primitives;
            // A LineTo has 4 bytes, so it counts as 4 / 4 + 2 = 3 points.
            points += r.Size / 4 + 2;  // at most: four bytes a point in the file
        }
    });
    if (!readable)
        return std::nullopt;
    // Pages of the mapped file already walked leave the process's memory
    // (they stay in the page cache): the reader then holds little more
    // than the picture it makes.
    const auto dropWalked = [&](std::size_t upTo) {
        if (!mapped)
            return;
        const auto page = std::size_t(sysconf(_SC_PAGESIZE));
        // Rounded down to whole pages, so the page holding upTo stays: 10000 with pages of 4096
        // gives 8192. A dropped page is loaded from the file again when touched, which lets the
        // second walk follow the first.
        const std::size_t end = upTo / page * page;
        if (end > 0)
            madvise(const_cast<uchar*>(mapped), end, MADV_DONTNEED);
    };
    dropWalked(dataSize);

    // The frame in 0.01 mm and the 0.01 mm per unit of the default window.
    QPointF org, ext;
    // 2540 hundredths of a millimetre make an inch. At 1440 units per inch, a box 2880 wide gives
    // a frame of 5080, or 50.8 mm.
    double unitX = 2540.0 / inch, unitY = 2540.0 / inch;
    int32_t widthHmm = 0, heightHmm = 0;
    if (placeable) {
        org = QPointF(left, top);
        ext = QPointF(right - left, bottom - top);
        widthHmm = RoundHalfEven(std::abs(ext.x()) * unitX);
        heightHmm = RoundHalfEven(std::abs(ext.y()) * unitY);
    }
    // Without a bounding box the first window extent is the picture, in
    // units of 1/96 inch.
    if (!placeable && firstExt) {
        ext = QPointF(*firstExt);
        widthHmm = RoundHalfEven(std::abs(firstExt->x()) * unitX);
        heightHmm = RoundHalfEven(std::abs(firstExt->y()) * unitY);
    }
    const bool fixed = comment.has_value();
    // The comment comes last so that it overrides the frame and the unit derived above, which have
    // been through rounding to WMF units.
    if (comment) {
        unitX = unitY = comment->Unit;
        widthHmm = comment->WidthHmm;
        heightHmm = comment->HeightHmm;
    }
    TMetafile picture(widthHmm, heightHmm, TDeviceResolution{});
    TWmfInterpreter interpreter(picture, unitX, unitY, org, ext, fixed);
    interpreter.Expect(primitives, points);
    // Pages are dropped in steps of 16 MiB, which spares a system call for every record.
    constexpr std::size_t kDropStep = std::size_t(16) << 20;
    std::size_t dropped = 0;
    // The result is not tested: this walk repeats the checks the first one passed.
    walk([&](const TRawRecord& r) {
        interpreter.Feed(r);
        const auto at = std::size_t(r.Params - data);
        if (at - dropped >= kDropStep) {
            // at is the start of the parameters of the record just drawn; the bytes before it are
            // not needed again.
            dropWalked(at);
            dropped = at;
        }
    });
    interpreter.Finish();
    return picture;
}
