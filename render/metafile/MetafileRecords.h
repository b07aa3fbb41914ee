// The inside of a TMetafile: compact records over shared tables, so that
// recording and playing a picture stay cheap (thumbnails record thousands).
#pragma once

#include "render/metafile/Metafile.h"

#include <QImage>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <vector>

enum class TRecordKind : uint8_t { Polyline, Polygon, Ellipse, Rectangle, Pixel, Text, Image };

// The resolved state a primitive was drawn with.
struct TRecordState {
    TPenState Pen;
    TBrushStyle BrushStyle = TBrushStyle::Solid;
    TColor BrushColor = clWhite;
    int32_t PatternImage = -1;  // index into Images when BrushStyle is Pattern
    TFontState Font;
    TMapMode MapMode = TMapMode::Text;
    TGraphicsMode GraphicsMode = TGraphicsMode::Compatible;
    QTransform World;
    TFillMode FillMode = TFillMode::Alternate;
};

// One primitive. Its points are Points[First .. First + Count): the polyline
// or polygon, the two corners of a box (ellipse, rectangle, image), or the
// one point of a pixel or text. Value is the pixel's colour, the index of
// the text in Texts or of the image in Images.
struct TRecord {
    TRecordKind Kind;
    uint32_t State;
    uint32_t First;
    uint32_t Count;
    int32_t Value;
};

struct TMetafile::TImpl {
    int32_t WidthHmm = 0;
    int32_t HeightHmm = 0;
    TDeviceResolution Reference;
    std::vector<TRecord> Records;
    std::vector<TPoint> Points;
    std::vector<TRecordState> States;
    std::vector<QImage> Images;
    std::vector<QString> Texts;

    TBrushState BrushOf(const TRecordState& s) const
    {
        TBrushState b;
        b.Style = s.BrushStyle;
        b.Color = s.BrushColor;
        if (s.PatternImage >= 0)
            b.Pattern = Images[std::size_t(s.PatternImage)];
        return b;
    }
};

// WMF file access (WmfWriter.cpp, WmfReader.cpp).
bool WriteWmf(const TMetafile::TImpl& picture, const QString& path, QString* error, bool durable);
std::optional<TMetafile> ReadWmf(const QString& path, QString* error);
// The WMF bytes of a picture; WriteWmf saves them.
QByteArray WmfBytes(const TMetafile::TImpl& picture);
