// Writes a TMetafile as a placeable Windows metafile.
//
// Coordinates: the picture is written in 0.01 mm with Y down (window origin
// at the picture's top-left corner, MM_ANISOTROPIC window extent = the
// picture's size), so primitives recorded in the 0.01-mm mapping keep their
// exact integer coordinates. When the picture or its geometry does not fit
// the 16-bit range, the WMF unit becomes a whole multiple of 0.01 mm, just
// large enough; geometry still beyond the range (far outside the picture) is
// clipped at the range's edge, never wrapped around.
#include "render/metafile/MetafileRecords.h"
#include "platform/TaskControl.h"

#include "render/canvas/CanvasText.h"
#include "library/Cp1251.h"
#include "platform/OutputFile.h"
#include "render/metafile/WmfClip.h"
#include "render/metafile/WmfDib.h"
#include "render/metafile/WmfFormat.h"

#include <QFontInfo>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

using namespace wmf;

constexpr double MaxCoord = 32767.0;
constexpr double MinCoord = -32768.0;

int16_t Clamp16(double v)
{
    return int16_t(std::clamp(std::nearbyint(v), MinCoord, MaxCoord));
}

bool InRange(const QPointF& p)
{
    return p.x() >= MinCoord && p.x() <= MaxCoord && p.y() >= MinCoord && p.y() <= MaxCoord;
}

// Logical units of a record -> 0.01 mm, Y down.
QTransform LogicalToHmmDown(const TRecordState& s, const TDeviceResolution& ref)
{
    const QTransform mapping = s.MapMode == TMapMode::HiMetric
                                   ? QTransform(1, 0, 0, -1, 0, 0)
                                   : QTransform(1.0 / ref.PixelsPerHmmX, 0, 0, 1.0 / ref.PixelsPerHmmY, 0, 0);
    if (s.GraphicsMode == TGraphicsMode::Advanced && !s.World.isIdentity())
        return s.World * mapping;
    return mapping;
}

struct TPenKey {
    uint16_t Style;
    int16_t Width;
    TColor Color;
    bool operator==(const TPenKey&) const = default;
};

struct TBrushKey {
    uint16_t Style;
    TColor Color;
    uint16_t Hatch;
    int32_t Pattern;
    bool operator==(const TBrushKey&) const = default;
};

struct TFontKey {
    int16_t Height;
    QString Name;
    uint8_t Charset;
    bool operator==(const TFontKey&) const = default;
};

uint16_t HatchOf(TBrushStyle s)
{
    switch (s) {
    case TBrushStyle::Horizontal: return HsHorizontal;
    case TBrushStyle::Vertical: return HsVertical;
    case TBrushStyle::FDiagonal: return HsFDiagonal;
    case TBrushStyle::BDiagonal: return HsBDiagonal;
    case TBrushStyle::Cross: return HsCross;
    default: return HsDiagCross;
    }
}

class TWmfBuilder {
public:
    explicit TWmfBuilder(const TMetafile::TImpl& m) : M(m) {}

    QByteArray Build()
    {
        ChooseUnit();
        // Room for the two headers, filled in at the end: the body is not
        // copied behind them. Records average a few dozen bytes.
        Body.Bytes.reserve(qsizetype(
            std::min<std::size_t>(HeaderBytes + 48 * M.Records.size() + 4 * M.Points.size(), std::size_t(1) << 31)));
        Body.Bytes.resize(HeaderBytes);
        WriteSetup();
        for (const TRecord& r : M.Records) {
            CheckCancel();
            WritePrimitive(r);
        }
        if (!Drew)
            WriteInvisibleFrame();
        Record(Eof, {});
        return Assemble();
    }

private:
    const TMetafile::TImpl& M;
    int32_t Unit = 1;  // 0.01 mm per WMF unit
    TWriter Body;
    uint32_t MaxRecord = 0;
    std::vector<bool> Slots;
    std::size_t MaxObjects = 0;
    int CurPen = -1, CurBrush = -1, CurFont = -1;
    std::optional<TPenKey> Pen;
    std::optional<TBrushKey> Brush;
    std::optional<TFontKey> Font;
    std::optional<TColor> TextColor;
    uint16_t Rop = R2CopyPen;
    uint16_t Fill = Alternate;
    int64_t StateIndex = -1;
    QTransform ToUnits;
    bool Drew = false;  // a drawing record has been written

    // A picture that draws nothing (a symbol without strokes) still gets one
    // box, of the whole frame, with no pen and no brush: libwmf (wmf2svg,
    // ImageMagick) measures a picture by what it draws and refuses an empty
    // one, and the box shows nothing anywhere.
    void WriteInvisibleFrame()
    {
        TWriter pen;
        pen.U16(PsNull), pen.I16(0), pen.I16(0), pen.U32(0);
        const int penSlot = CreateObject(CreatePenIndirect, pen.Bytes);
        TWriter brush;
        brush.U16(BsNull), brush.U32(0), brush.U16(0);
        const int brushSlot = CreateObject(CreateBrushIndirect, brush.Bytes);
        RecordWith(Rectangle, [&](TWriter& w) {
            w.I16(std::max<int16_t>(1, Clamp16(double(M.HeightHmm) / Unit)));
            w.I16(std::max<int16_t>(1, Clamp16(double(M.WidthHmm) / Unit)));
            w.I16(0), w.I16(0);
        });
        DeleteObjectSlot(penSlot);
        DeleteObjectSlot(brushSlot);
    }

    void Record(uint16_t function, const QByteArray& params)
    {
        RecordWith(function, [&params](TWriter& w) { w.Raw(params); });
    }

    // The record's parameters are written by `fill` straight after its
    // header, whose size is filled in afterwards.
    template <typename F> void RecordWith(uint16_t function, F fill)
    {
        if (function == Polygon || function == Polyline || function == Ellipse || function == Rectangle ||
            function == SetPixel || function == TextOut || function == StretchDib)
            Drew = true;
        const qsizetype start = Body.Bytes.size();
        Body.U32(0);
        Body.U16(function);
        fill(Body);
        const qsizetype params = Body.Bytes.size() - start - 6;
        if (params % 2)
            Body.U8(0);
        const uint32_t words = 3 + uint32_t((params + 1) / 2);
        char* size = Body.Bytes.data() + start;
        size[0] = char(words), size[1] = char(words >> 8), size[2] = char(words >> 16), size[3] = char(words >> 24);
        MaxRecord = std::max(MaxRecord, words);
    }

    QTransform UnitsOf(const TRecordState& s) const
    {
        return LogicalToHmmDown(s, M.Reference) * QTransform::fromScale(1.0 / Unit, 1.0 / Unit);
    }

    // The smallest whole unit that holds the frame and the geometry, but no
    // coarser than needed for four frame sizes around the picture: what lies
    // further out is clipped instead of costing the picture its precision.
    void ChooseUnit()
    {
        double extent = std::max({std::abs(double(M.WidthHmm)), std::abs(double(M.HeightHmm)), 1.0});
        const double limit = std::max(MaxCoord, 4.0 * extent);
        int64_t last = -1;
        QTransform t;
        for (const TRecord& r : M.Records) {
            if (int64_t(r.State) != last) {
                t = LogicalToHmmDown(M.States[r.State], M.Reference);
                last = r.State;
            }
            for (uint32_t i = 0; i < r.Count; ++i) {
                const TPoint& p = M.Points[r.First + i];
                const QPointF q = t.map(QPointF(p.X, p.Y));
                extent = std::max({extent, std::abs(q.x()), std::abs(q.y())});
            }
            if (r.Count == 2 && t.type() > QTransform::TxScale) {
                const TPoint& a = M.Points[r.First];
                const TPoint& b = M.Points[r.First + 1];
                for (const QPointF& c : {QPointF(a.X, b.Y), QPointF(b.X, a.Y)}) {
                    const QPointF q = t.map(c);
                    extent = std::max({extent, std::abs(q.x()), std::abs(q.y())});
                }
            }
        }
        extent = std::min(extent, limit);
        Unit = std::max<int32_t>(1, int32_t(std::ceil(extent / MaxCoord)));
    }

    void WriteSetup()
    {
        // Our comment first: readers skip escapes; ours restores the exact frame.
        RecordWith(Escape, [&](TWriter& w) {
            w.U16(MfComment);
            w.U16(22);
            w.Raw(QByteArray(CommentTag, 10));
            w.U32(uint32_t(Unit));
            w.U32(uint32_t(M.WidthHmm));
            w.U32(uint32_t(M.HeightHmm));
        });
        RecordWith(SetMapMode, [](TWriter& w) { w.U16(MmAnisotropic); });
        RecordWith(SetWindowOrg, [](TWriter& w) { w.I16(0), w.I16(0); });
        RecordWith(SetWindowExt, [&](TWriter& w) {
            w.I16(std::max<int16_t>(1, Clamp16(double(M.HeightHmm) / Unit)));
            w.I16(std::max<int16_t>(1, Clamp16(double(M.WidthHmm) / Unit)));
        });
        RecordWith(SetBkMode, [](TWriter& w) { w.U16(Transparent); });
        RecordWith(SetTextAlign, [](TWriter& w) { w.U16(0); });  // TA_TOP | TA_LEFT
        RecordWith(SetPolyFillMode, [](TWriter& w) { w.U16(Alternate); });
        RecordWith(SetRop2, [](TWriter& w) { w.U16(R2CopyPen); });
    }

    int CreateObject(uint16_t function, const QByteArray& params)
    {
        return CreateObjectWith(function, [&params](TWriter& w) { w.Raw(params); });
    }

    template <typename F> int CreateObjectWith(uint16_t function, F fill)
    {
        auto it = std::find(Slots.begin(), Slots.end(), false);
        const int slot = int(it - Slots.begin());
        if (it == Slots.end())
            Slots.push_back(true);
        else
            *it = true;
        MaxObjects = std::max(MaxObjects, Slots.size());
        RecordWith(function, fill);
        RecordWith(SelectObject, [slot](TWriter& w) { w.U16(uint16_t(slot)); });
        return slot;
    }

    void DeleteObjectSlot(int slot)
    {
        if (slot < 0)
            return;
        RecordWith(DeleteObject, [slot](TWriter& w) { w.U16(uint16_t(slot)); });
        Slots[std::size_t(slot)] = false;
    }

    void UsePen(const TRecordState& s)
    {
        // The thinnest pens (0 or 1 unit) go out as the one-pixel pen, width
        // 0, so that readers draw them as the window does instead of as
        // invisible hairlines; wider pens keep their true width for print.
        const double width = std::abs(s.Pen.Width) * DeviceScaleX(ToUnits);
        const int16_t units = Clamp16(width);
        const TPenKey key{s.Pen.Style == TPenStyle::Clear ? uint16_t(PsNull) : uint16_t(PsSolid),
                          units <= 1 ? int16_t(0) : units, s.Pen.Color & 0xFFFFFF};
        if (Pen && *Pen == key)
            return;
        const int old = CurPen;
        CurPen = CreateObjectWith(CreatePenIndirect, [&key](TWriter& w) {
            w.U16(key.Style);
            w.I16(key.Width);
            w.I16(0);
            w.U32(uint32_t(key.Color));
        });
        DeleteObjectSlot(old);
        Pen = key;
    }

    void UseBrush(const TRecordState& s)
    {
        TBrushKey key{BsSolid, s.BrushColor & 0xFFFFFF, 0, -1};
        if (s.BrushStyle == TBrushStyle::Clear || (s.BrushStyle == TBrushStyle::Pattern && s.PatternImage < 0))
            key = {BsNull, 0, 0, -1};
        else if (s.BrushStyle == TBrushStyle::Pattern)
            key = {BsDibPatternPt, 0, 0, s.PatternImage};
        else if (s.BrushStyle != TBrushStyle::Solid)
            key.Style = BsHatched, key.Hatch = HatchOf(s.BrushStyle);
        if (Brush && *Brush == key)
            return;
        const int old = CurBrush;
        if (key.Style == BsDibPatternPt) {
            CurBrush = CreateObjectWith(DibCreatePatternBrush, [&](TWriter& w) {
                w.U16(BsDibPatternPt);
                w.U16(0);  // DIB_RGB_COLORS
                w.Raw(ImageToDib(M.Images[std::size_t(key.Pattern)]));
            });
        } else {
            CurBrush = CreateObjectWith(CreateBrushIndirect, [&key](TWriter& w) {
                w.U16(key.Style);
                w.U32(uint32_t(key.Color));
                w.U16(key.Hatch);
            });
        }
        DeleteObjectSlot(old);
        Brush = key;
    }

    void UseFont(const TRecordState& s, uint8_t charset)
    {
        const double height = FontHeightLogical(s.Font, M.Reference) * DeviceScaleY(ToUnits);
        // The default typeface is named as the one the window draws with.
        const QString name = s.Font.Name.isEmpty() ? QFontInfo(QFont()).family() : s.Font.Name;
        const TFontKey key{int16_t(-std::max<int16_t>(1, Clamp16(height))), name, charset};
        if (!Font || !(*Font == key)) {
            TWriter w;
            w.I16(key.Height);
            w.I16(0);  // width
            w.I16(0);  // escapement
            w.I16(0);  // orientation
            w.I16(400);
            w.U8(0), w.U8(0), w.U8(0);  // italic, underline, strike-out
            w.U8(charset);
            w.U8(0), w.U8(0), w.U8(0), w.U8(0);  // precision, clipping, quality, pitch
            QByteArray face = name.toLatin1().left(31);
            face.append(32 - face.size(), '\0');
            w.Raw(face);
            const int old = CurFont;
            CurFont = CreateObject(CreateFontIndirect, w.Bytes);
            DeleteObjectSlot(old);
            Font = key;
        }
        if (!TextColor || *TextColor != (s.Font.Color & 0xFFFFFF)) {
            TextColor = s.Font.Color & 0xFFFFFF;
            RecordWith(SetTextColor, [&](TWriter& w) { w.U32(uint32_t(*TextColor)); });
        }
    }

    void UseModes(const TRecordState& s)
    {
        const uint16_t rop = s.Pen.Mode == TPenMode::Xor    ? R2XorPen
                             : s.Pen.Mode == TPenMode::Mask ? R2MaskPen
                                                            : R2CopyPen;
        if (rop != Rop) {
            Rop = rop;
            RecordWith(SetRop2, [rop](TWriter& w) { w.U16(rop); });
        }
        const uint16_t fill = s.FillMode == TFillMode::Winding ? Winding : Alternate;
        if (fill != Fill) {
            Fill = fill;
            RecordWith(SetPolyFillMode, [fill](TWriter& w) { w.U16(fill); });
        }
    }

    void WritePoints(uint16_t function, const std::vector<QPointF>& pts)
    {
        // A WMF point count is 16-bit: longer polylines go in pieces that
        // share their end points; longer polygons are thinned evenly.
        const std::size_t limit = 32767;
        if (function == Polyline && pts.size() > limit) {
            for (std::size_t start = 0; start + 1 < pts.size(); start += limit - 1) {
                const std::size_t end = std::min(pts.size(), start + limit);
                WritePoints(function, std::vector<QPointF>(pts.begin() + std::ptrdiff_t(start),
                                                           pts.begin() + std::ptrdiff_t(end)));
            }
            return;
        }
        std::vector<QPointF> kept;
        const std::vector<QPointF>* out = &pts;
        if (pts.size() > limit) {
            for (std::size_t i = 0; i < limit; ++i)
                kept.push_back(pts[i * pts.size() / limit]);
            out = &kept;
        }
        RecordWith(function, [&](TWriter& w) {
            w.I16(int16_t(out->size()));
            for (const QPointF& p : *out)
                w.I16(Clamp16(p.x())), w.I16(Clamp16(p.y()));
        });
    }

    // A line of two points goes as a move and a line to: libwmf (the reader
    // of ImageMagick and others) draws nothing for a two-point polyline.
    void WriteLine(const std::vector<QPointF>& pts)
    {
        if (pts.size() != 2) {
            WritePoints(Polyline, pts);
            return;
        }
        RecordWith(MoveTo, [&](TWriter& w) { w.I16(Clamp16(pts[0].y())), w.I16(Clamp16(pts[0].x())); });
        RecordWith(LineTo, [&](TWriter& w) { w.I16(Clamp16(pts[1].y())), w.I16(Clamp16(pts[1].x())); });
    }

    void WritePolyline(const std::vector<QPointF>& pts)
    {
        if (std::all_of(pts.begin(), pts.end(), InRange)) {
            WriteLine(pts);
            return;
        }
        for (const auto& piece : ClipPolyline(pts, RangeBox()))
            if (piece.size() >= 2)
                WriteLine(piece);
    }

    void WritePolygon(const std::vector<QPointF>& pts)
    {
        if (std::all_of(pts.begin(), pts.end(), InRange)) {
            WritePoints(Polygon, pts);
            return;
        }
        const auto clipped = ClipPolygon(pts, RangeBox());
        if (clipped.size() >= 3)
            WritePoints(Polygon, clipped);
    }

    static QRectF RangeBox() { return QRectF(QPointF(MinCoord, MinCoord), QPointF(MaxCoord, MaxCoord)); }

    std::vector<QPointF> Mapped(const TRecord& r) const
    {
        std::vector<QPointF> out(r.Count);
        for (uint32_t i = 0; i < r.Count; ++i) {
            const TPoint& p = M.Points[r.First + i];
            out[i] = ToUnits.map(QPointF(p.X, p.Y));
        }
        return out;
    }

    void WriteBox(const TRecord& r)
    {
        const TPoint a = M.Points[r.First], b = M.Points[r.First + 1];
        const bool ellipse = r.Kind == TRecordKind::Ellipse;
        if (ToUnits.type() <= QTransform::TxScale) {
            const QPointF p = ToUnits.map(QPointF(a.X, a.Y)), q = ToUnits.map(QPointF(b.X, b.Y));
            if (InRange(p) && InRange(q)) {
                // Corners in order (left < right, top < bottom in the file's
                // space): GDI would sort them itself, but libwmf (ImageMagick)
                // takes them as given and refuses the negative radius.
                const QRectF box = QRectF(p, q).normalized();
                RecordWith(ellipse ? Ellipse : Rectangle, [&](TWriter& w) {
                    w.I16(Clamp16(box.bottom())), w.I16(Clamp16(box.right())), w.I16(Clamp16(box.top())),
                        w.I16(Clamp16(box.left()));
                });
                return;
            }
        }
        // Turned or out of range: as the polygon it is.
        QPainterPath path;
        const QRectF box = QRectF(QPointF(a.X, a.Y), QPointF(b.X, b.Y)).normalized();
        if (ellipse)
            path.addEllipse(box);
        else
            path.addRect(box);
        QPolygonF poly = ToUnits.map(path).toFillPolygon();
        std::vector<QPointF> pts(poly.begin(), poly.end());
        WritePolygon(pts);
    }

    static std::pair<uint8_t, QByteArray> Encode(const QString& text)
    {
        const bool latin = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
        if (latin)
            return {AnsiCharset, text.toLatin1()};
        const std::string bytes = Utf8ToCp1251(text.toStdString());
        return {RussianCharset, QByteArray(bytes.data(), qsizetype(bytes.size()))};
    }

    void WritePrimitive(const TRecord& r)
    {
        const TRecordState& s = M.States[r.State];
        if (int64_t(r.State) != StateIndex) {
            StateIndex = r.State;
            ToUnits = UnitsOf(s);
        }
        switch (r.Kind) {
        case TRecordKind::Polyline:
            if (r.Count < 2)
                return;
            UseModes(s), UsePen(s), UseBrush(s);
            WritePolyline(Mapped(r));
            return;
        case TRecordKind::Polygon:
            if (r.Count < 2)
                return;
            UseModes(s), UsePen(s), UseBrush(s);
            WritePolygon(Mapped(r));
            return;
        case TRecordKind::Ellipse:
        case TRecordKind::Rectangle:
            UseModes(s), UsePen(s), UseBrush(s);
            WriteBox(r);
            return;
        case TRecordKind::Pixel: {
            UseModes(s), UsePen(s), UseBrush(s);  // so that a reader sees the state of every primitive
            const QPointF p = Mapped(r)[0];
            if (!InRange(p))
                return;
            RecordWith(SetPixel, [&](TWriter& w) {
                w.U32(uint32_t(r.Value & 0xFFFFFF)), w.I16(Clamp16(p.y())), w.I16(Clamp16(p.x()));
            });
            return;
        }
        case TRecordKind::Text: {
            const QPointF p = Mapped(r)[0];
            const auto [charset, bytes] = Encode(M.Texts[std::size_t(r.Value)]);
            if (!InRange(p) || bytes.isEmpty())
                return;
            UseModes(s), UsePen(s), UseBrush(s);
            UseFont(s, charset);
            // A copy, not the binding itself: clang 14 (the fuzz build's
            // compiler) cannot capture structured bindings.
            const QByteArray text = bytes.left(32766);
            RecordWith(TextOut, [&](TWriter& w) {
                w.I16(int16_t(text.size()));
                w.Raw(text);
                if (text.size() % 2)
                    w.U8(0);
                w.I16(Clamp16(p.y())), w.I16(Clamp16(p.x()));
            });
            return;
        }
        case TRecordKind::Image: {
            const auto pts = Mapped(r);
            const QImage& image = M.Images[std::size_t(r.Value)];
            if (!InRange(pts[0]) || !InRange(pts[1]) || image.isNull() || image.width() > 32767 ||
                image.height() > 32767)
                return;
            // The destination box in order too; a box drawn mirrored keeps
            // its look by mirroring the picture itself.
            int16_t x = Clamp16(pts[0].x()), y = Clamp16(pts[0].y());
            int16_t w16 = Clamp16(pts[1].x() - x), h16 = Clamp16(pts[1].y() - y);
            const bool flipX = w16 < 0, flipY = h16 < 0;
            if (flipX)
                x = int16_t(x + w16), w16 = int16_t(-w16);
            if (flipY)
                y = int16_t(y + h16), h16 = int16_t(-h16);
            const QByteArray dib = ImageToDib(flipX || flipY ? image.mirrored(flipX, flipY) : image);
            if (dib.isEmpty())
                return;
            UseModes(s), UsePen(s), UseBrush(s);
            RecordWith(StretchDib, [&](TWriter& w) {
                w.U32(SrcCopy);
                w.U16(0);  // DIB_RGB_COLORS
                w.I16(int16_t(image.height())), w.I16(int16_t(image.width()));
                w.I16(0), w.I16(0);
                w.I16(h16), w.I16(w16), w.I16(y), w.I16(x);
                w.Raw(dib);
            });
            return;
        }
        }
    }

    // The placeable header (22 bytes) and the metafile header.
    static constexpr qsizetype HeaderBytes = 22 + 2 * HeaderWords;

    QByteArray Assemble()
    {
        TWriter out;
        const int16_t right =
            int16_t(std::clamp(std::nearbyint(double(M.WidthHmm) * UnitsPerInch / 2540.0), 1.0, MaxCoord));
        const int16_t bottom =
            int16_t(std::clamp(std::nearbyint(double(M.HeightHmm) * UnitsPerInch / 2540.0), 1.0, MaxCoord));
        out.U32(PlaceableKey);
        out.U16(0);
        out.I16(0), out.I16(0), out.I16(right), out.I16(bottom);
        out.U16(UnitsPerInch);
        out.U32(0);
        uint16_t checksum = 0;
        for (int i = 0; i < 20; i += 2)
            checksum ^= uint16_t(uint8_t(out.Bytes[i]) | (uint8_t(out.Bytes[i + 1]) << 8));
        out.U16(checksum);
        const uint32_t totalWords = uint32_t(HeaderWords + (Body.Bytes.size() - HeaderBytes) / 2);
        out.U16(1);  // memory metafile
        out.U16(HeaderWords);
        out.U16(0x0300);
        out.U32(totalWords);
        out.U16(uint16_t(MaxObjects));
        out.U32(MaxRecord);
        out.U16(0);
        std::memcpy(Body.Bytes.data(), out.Bytes.constData(), std::size_t(HeaderBytes));
        return std::move(Body.Bytes);
    }
};

}  // namespace

QByteArray WmfBytes(const TMetafile::TImpl& picture)
{
    return TWmfBuilder(picture).Build();
}

bool WriteWmf(const TMetafile::TImpl& picture, const QString& path, QString* error, bool durable)
{
    const QByteArray bytes = WmfBytes(picture);
    // A scratch picture rewritten at every redraw is not worth waiting for
    // the disk; either way a failed write keeps the earlier file.
    const TOutputResult written = durable ? WriteOutputBytes(path, bytes) : WriteScratchBytes(path, bytes);
    if (!written.Ok && error)
        *error = written.Cause;
    return written.Ok;
}
