// TCanvas: a small drawing surface with the semantics of a Windows GDI
// canvas (pens, brushes, pen modes, the pixel and 0.01-mm mapping modes,
// device-to-logical conversion, world transforms), so that the renderers
// read like their drawing rules and can draw onto anything.
//
// All coordinates passed to the primitives are logical units of the current
// mapping mode:
//   MapMode::Text      one unit is one device pixel, Y points down;
//   MapMode::HiMetric  one unit is 0.01 mm, Y points up; logical (0, 0) is
//                      device (0, 0), so visible points have y <= 0.
// With GraphicsMode::Advanced the world transform is applied to logical
// coordinates before the mapping mode.
#pragma once

#include "render/canvas/Color.h"

#include "library/GisMapTypes.h"

#include <QImage>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <vector>

struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// Left, top, right, bottom in logical units, as GDI passes rectangles.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

enum class TMapMode { Text, HiMetric };
enum class TPenStyle { Solid, Clear };
enum class TPenMode { Copy, Xor, Mask };
// The first eight values are the canvas brush-style codes 0..7 that a
// stroke's BrushStyle stores.
enum class TBrushStyle { Solid = 0, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross, Pattern };
enum class TFillMode { Alternate, Winding };
enum class TGraphicsMode { Compatible, Advanced };

// The brush-style code of a stroke (0..7) as a canvas style; other values
// give Clear.
TBrushStyle BrushStyleFromCode(int code);

struct TPenState {
    TColor Color = clBlack;
    int32_t Width = 1;  // logical units; any width draws at least one pixel
    TPenStyle Style = TPenStyle::Solid;
    TPenMode Mode = TPenMode::Copy;
    friend bool operator==(const TPenState&, const TPenState&) = default;
};

struct TBrushState {
    TBrushStyle Style = TBrushStyle::Solid;
    TColor Color = clWhite;
    QImage Pattern;  // the tile of a Pattern brush, in device pixels
    bool operator==(const TBrushState& o) const { return Style == o.Style && Color == o.Color && Pattern == o.Pattern; }
};

struct TFontState {
    QString Name;  // empty: the surface's default typeface
    int32_t Size = 8;  // points; height in logical units is Size * FontDpi / 72
    TColor Color = clBlack;
    bool operator==(const TFontState&) const = default;
};

// Resolution of the device behind a canvas.
struct TDeviceResolution {
    double PixelsPerHmmX = 96.0 / 2540.0;  // device pixels per 0.01 mm
    double PixelsPerHmmY = 96.0 / 2540.0;
    double FontDpi = 96.0;  // logical pixels per inch of fonts
    bool operator==(const TDeviceResolution&) const = default;
};

// Everything that Save() captures and Restore() sets back.
struct TCanvasState {
    TPenState Pen;
    TBrushState Brush;
    TFontState Font;
    TMapMode MapMode = TMapMode::Text;
    TGraphicsMode GraphicsMode = TGraphicsMode::Compatible;
    QTransform World;
    TFillMode FillMode = TFillMode::Alternate;
};

// The logical -> device transform of a mapping mode, graphics mode and world
// transform on a device of the given resolution (what TCanvas::LogicalToDevice
// returns for its own state); for backends and the metafile writer.
QTransform LogicalToDeviceTransform(TMapMode mapMode, TGraphicsMode graphicsMode, const QTransform& world,
                                    const TDeviceResolution& resolution);

class TCanvas {
public:
    explicit TCanvas(const TDeviceResolution& resolution = {});
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Pen.
    const TPenState& Pen() const { return State.Pen; }
    void SetPen(const TPenState& pen) { State.Pen = pen; }
    void SetPenColor(TColor c) { State.Pen.Color = c; }
    void SetPenWidth(int32_t w) { State.Pen.Width = w; }
    void SetPenStyle(TPenStyle s) { State.Pen.Style = s; }
    void SetPenMode(TPenMode m) { State.Pen.Mode = m; }

    // Brush. The one place of the brush rule: setting the clear style makes
    // the colour white; setting a colour on a clear brush makes it solid.
    const TBrushState& Brush() const { return State.Brush; }
    void SetBrush(const TBrushState& brush) { State.Brush = brush; }
    void SetBrushStyle(TBrushStyle s);
    void SetBrushColor(TColor c);
    // Selects a pattern brush made from the tile (device pixels).
    void SetBrushPattern(const QImage& tile);

    // Font.
    const TFontState& Font() const { return State.Font; }
    void SetFont(const TFontState& f) { State.Font = f; }
    void SetFontSize(int32_t points) { State.Font.Size = points; }
    void SetFontColor(TColor c) { State.Font.Color = c; }

    // Mapping, transforms, fill mode.
    TMapMode MapMode() const { return State.MapMode; }
    void SetMapMode(TMapMode m)
    {
        State.MapMode = m;
        ++MappingVersion;
    }
    TGraphicsMode GraphicsMode() const { return State.GraphicsMode; }
    void SetGraphicsMode(TGraphicsMode m)
    {
        State.GraphicsMode = m;
        ++MappingVersion;
    }
    const QTransform& WorldTransform() const { return State.World; }
    void SetWorldTransform(const QTransform& t)
    {
        State.World = t;
        ++MappingVersion;
    }
    TFillMode PolyFillMode() const { return State.FillMode; }
    void SetPolyFillMode(TFillMode m) { State.FillMode = m; }

    // Whole state.
    TCanvasState Save() const { return State; }
    void Restore(const TCanvasState& s)
    {
        State = s;
        ++MappingVersion;
    }

    const TDeviceResolution& Resolution() const { return Res; }

    // Logical <-> device (pixel) conversion under the current mapping mode and
    // (in the advanced graphics mode) world transform, rounded half to even.
    TPoint LPtoDP(TPoint p) const;
    TPoint DPtoLP(TPoint p) const;
    void LPtoDP(std::vector<TPoint>& pts) const;
    void DPtoLP(std::vector<TPoint>& pts) const;
    // The full logical -> device transform, for backends.
    QTransform LogicalToDevice() const;

    // A hint before about `primitives` primitives of `points` points in all:
    // a canvas that records them makes room once instead of growing in steps.
    virtual void ExpectPrimitives(std::size_t /*primitives*/, std::size_t /*points*/) {}

    // Primitives, in logical units, drawn with the current pen and brush.
    virtual void Polyline(const std::vector<TPoint>& pts) = 0;
    virtual void Polygon(const std::vector<TPoint>& pts) = 0;
    virtual void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    virtual void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    virtual void SetPixel(int32_t x, int32_t y, TColor color) = 0;
    // Text with its top-left corner at (x, y), in the font colour, no background.
    virtual void TextOut(int32_t x, int32_t y, const QString& text) = 0;
    // Width and height of the text in logical units (always positive).
    virtual TSize TextExtent(const QString& text) = 0;
    // Draws the image stretched into the logical rectangle; its top-left
    // pixel goes to (Left, Top).
    virtual void DrawImage(const TRect& dest, const QImage& image) = 0;

protected:
    TCanvasState State;
    TDeviceResolution Res;
    // Counts the changes of mapping mode, graphics mode and world transform,
    // so that a backend can keep what it worked out from them.
    uint64_t MappingVersion = 0;
};
