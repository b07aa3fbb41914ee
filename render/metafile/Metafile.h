// TMetafile: an in-memory picture, a display list of primitives in logical
// units with the resolved state (mapping, transform, pen, brush, font) of
// each. It is recorded through TMetafileCanvas, played onto any canvas, saved
// as a placeable Windows metafile (.wmf), loaded back, and written as trace
// lines.
#pragma once

#include "render/canvas/Canvas.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TMetafile {
public:
    // Frame size in 0.01 mm, and the reference device the picture is
    // recorded for (the screen).
    explicit TMetafile(int32_t widthHmm = 0, int32_t heightHmm = 0, const TDeviceResolution& reference = {});
    ~TMetafile();
    TMetafile(const TMetafile&);
    TMetafile& operator=(const TMetafile&);
    TMetafile(TMetafile&&) noexcept;
    TMetafile& operator=(TMetafile&&) noexcept;

    int32_t WidthHmm() const;
    int32_t HeightHmm() const;
    const TDeviceResolution& Reference() const;
    std::size_t RecordCount() const;

    // Draws every record onto the target with the state it was recorded
    // with; the target's own state is restored afterwards. With
    // `reportProgress` the records played so far go to the thread's task
    // (a print of millions of records shows how far it got).
    void Play(TCanvas& target, bool reportProgress = false) const;

    // Placeable WMF (Aldus header, 96 units per inch). The geometry is kept
    // in 0.01 mm (coarser only for pictures beyond the 16-bit range; see
    // docs/architecture.md). On failure returns false and, when given, sets
    // *error; the file is replaced only when the whole picture was written.
    // A loaded picture is in the 0.01-mm mapping (Y up) whatever mapping its
    // primitives were recorded in.
    bool SaveToWmf(const QString& path, QString* error = nullptr) const;
    // The same for a picture rewritten at every redraw ("tmp.wmf"): replaced
    // whole by a rename, but without waiting for the disk to confirm it.
    bool SaveScratchWmf(const QString& path, QString* error = nullptr) const;
    // The bytes SaveToWmf writes, for a caller that writes them itself.
    QByteArray WmfFileBytes() const;
    static std::optional<TMetafile> LoadFromWmf(const QString& path, QString* error = nullptr);

    // One line per primitive in drawing order (see glbtool trace).
    QStringList TraceLines() const;

    struct TImpl;

private:
    std::unique_ptr<TImpl> Impl;
    friend class TMetafileCanvas;
};

// Records into a metafile; drawing on it appends to the metafile at once.
class TMetafileCanvas : public TCanvas {
public:
    explicit TMetafileCanvas(TMetafile& target);
    ~TMetafileCanvas() override;

    void ExpectPrimitives(std::size_t primitives, std::size_t points) override;
    void Polyline(const std::vector<TPoint>& pts) override;
    void Polygon(const std::vector<TPoint>& pts) override;
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void SetPixel(int32_t x, int32_t y, TColor color) override;
    void TextOut(int32_t x, int32_t y, const QString& text) override;
    TSize TextExtent(const QString& text) override;
    void DrawImage(const TRect& dest, const QImage& image) override;

private:
    // Index of the state the last primitive was recorded with, reused while
    // the canvas state stays the same.
    uint32_t StateFor();

    TMetafile& Target;
    int64_t LastState = -1;
};
