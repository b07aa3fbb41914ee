// Stamps: small primitives that repeat, drawn by Qt once and then written
// pixel by pixel wherever they repeat.
//
// The copies of a fine area sign are the same dash and dot millions of
// times, moved by whole device pixels. Qt's aliased drawing moved by whole
// pixels gives the same pixels moved, so writing the pixels of the first
// drawing gives the picture Qt would give; what is saved is Qt's setting up
// of pen and brush for every copy (copies of two colours take turns) and its
// path work for every dot. Only opaque, aliased drawing of one solid pen and
// brush onto an image of 32-bit pixels, without a clip, takes stamps; every
// other case is left to Qt.
#pragma once

#include <QPointF>
#include <QRgb>
#include <QTransform>

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

class QImage;
class QPaintDevice;
class QPainter;

enum class TStampShape : uint8_t { Polyline, Polygon, Ellipse, Rectangle };

// What a primitive is drawn with. A pen or brush of alpha 0 draws nothing.
struct TStampLook {
    QRgb Pen = 0;  // opaque colour, or 0 for no pen
    uint8_t PenWidth = 1;  // device pixels
    QRgb Brush = 0;  // opaque colour, or 0 for no brush
    bool WindingFill = false;
    bool operator==(const TStampLook&) const = default;
};

// The largest primitive stamped, in device pixels across, and its most points.
constexpr int kStampMaxSize = 48;
constexpr std::size_t kStampMaxPoints = 8;

class TStampCache {
public:
    // Draws the primitive as a stamp when it has been seen before and the
    // painter takes stamps; false when the caller must draw it with Qt.
    // `points` are device pixels under `base`, the painter's transform
    // (the ellipse's and rectangle's box as its two corners, normalised).
    bool Draw(QPainter& painter, const QTransform& base, TStampShape shape, std::span<const QPointF> points,
              const TStampLook& look);

    // How the primitive is drawn with Qt: the one drawing call, shared by the
    // stamp and the caller, so that both draw the same pixels.
    static void DrawWithQt(QPainter& painter, TStampShape shape, std::span<const QPointF> points, bool windingFill);

private:
    struct TKey {
        TStampShape Shape = TStampShape::Polyline;
        uint8_t Count = 0;
        std::array<int16_t, 2 * kStampMaxPoints> Points{};  // from the box's top-left corner
        TStampLook Look;
        bool operator==(const TKey&) const = default;
    };
    struct TKeyHash {
        std::size_t operator()(const TKey& k) const;
    };
    struct TPixel {
        int16_t X = 0;
        int16_t Y = 0;
        QRgb Color = 0;
    };
    struct TStamp {
        bool Made = false;
        bool Usable = false;
        std::vector<TPixel> Pixels;  // from the box's top-left corner
    };
    static TStamp Make(const TKey& key);
    // The image the painter draws on, when stamps can be written into it now.
    QImage* Target(QPainter& painter, const QTransform& base);
    // The stamp of the key, made on its second sight; nullptr before.
    TStamp* Find(const TKey& key);

    std::unordered_map<TKey, TStamp, TKeyHash> Stamps;
    // The last stamps used, tried before the table: the copies of a sign
    // take turns of a few primitives. Entries of the table stay where they
    // are until it is cleared.
    struct TRecent {
        TKey Key;
        TStamp* Stamp = nullptr;
    };
    std::array<TRecent, 4> Recent;
    std::size_t NextRecent = 0;
    // The device last drawn on, and its image if it takes stamps.
    QPaintDevice* Device = nullptr;
    QImage* Image = nullptr;
};
