// The editor's own files in resources/: cursors, the rotation-mark pictures,
// the button icons and the example library. A broken or misnamed file there
// only shows at run time (a default arrow, a blank button, a library that will
// not open), so each one is opened here the way the editor opens it.

#include "library/Cp1251.h"
#include "library/LibraryFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

const QString Resources = QStringLiteral(GLYPHSMITH_RESOURCES);

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

uint16_t U16(const QByteArray& b, int at)
{
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

int32_t I32(const QByteArray& b, int at)
{
    return int32_t(uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
                   uint32_t(uint8_t(b[at + 3])) << 24);
}

bool Opaque(const QImage& img, int x, int y)
{
    return img.rect().contains(x, y) && qAlpha(img.pixel(x, y)) > 128;
}

// --------------------------------------------------------------------- cursors

enum class THotSpot { ArrowTip, Crosshair, Centre };

struct TCursorCase {
    const char* File;
    int X, Y;
    THotSpot Kind;
};

const TCursorCase Cursors[] = {
    {"zoomin.cur", 12, 12, THotSpot::Centre},         {"zoomout.cur", 12, 12, THotSpot::Centre},
    {"handmove.cur", 16, 16, THotSpot::Centre},       {"pointsins.cur", 15, 15, THotSpot::Crosshair},
    {"pick.cur", 1, 1, THotSpot::ArrowTip},           {"rotate.cur", 15, 15, THotSpot::Centre},
    {"rotateleft.cur", 15, 15, THotSpot::Centre},     {"rotatetop.cur", 15, 15, THotSpot::Centre},
    {"polygon.cur", 15, 15, THotSpot::Crosshair},     {"polygonline.cur", 15, 15, THotSpot::Crosshair},
    {"polygonedit.cur", 15, 15, THotSpot::Crosshair}, {"polygonmove.cur", 15, 15, THotSpot::Crosshair},
    {"pointnew.cur", 15, 15, THotSpot::Crosshair},
};

TEST(AssetsCursors, EachFileIsAWellFormedCursorWithItsHotSpot)
{
    for (const TCursorCase& c : Cursors) {
        SCOPED_TRACE(c.File);
        const QString path = Resources + "/cur/" + c.File;
        const QByteArray b = ReadAll(path);
        // Directory, one entry, one 32-bit image of double height, 1-bit mask.
        ASSERT_EQ(b.size(), 6 + 16 + 40 + 32 * 32 * 4 + 32 * 4);
        EXPECT_EQ(U16(b, 0), 0);
        EXPECT_EQ(U16(b, 2), 2) << "type 2 marks a cursor, not an icon";
        EXPECT_EQ(U16(b, 4), 1);
        EXPECT_EQ(uint8_t(b[6]), 32);
        EXPECT_EQ(uint8_t(b[7]), 32);
        EXPECT_EQ(U16(b, 10), c.X);
        EXPECT_EQ(U16(b, 12), c.Y);
        EXPECT_EQ(I32(b, 14), b.size() - 22);
        EXPECT_EQ(I32(b, 18), 22);
        EXPECT_EQ(I32(b, 22), 40);
        EXPECT_EQ(I32(b, 26), 32);
        EXPECT_EQ(I32(b, 30), 64);
        EXPECT_EQ(U16(b, 36), 32);

        // The AND mask lets the screen through exactly where the colour image is clear.
        const int colour = 22 + 40, mask = colour + 32 * 32 * 4;
        for (int row = 0; row < 32; ++row)
            for (int x = 0; x < 32; ++x) {
                const bool clear = uint8_t(b[colour + (row * 32 + x) * 4 + 3]) == 0;
                const bool through = (uint8_t(b[mask + row * 4 + x / 8]) & (0x80 >> (x % 8))) != 0;
                ASSERT_EQ(clear, through) << "bottom-up row " << row << ", x " << x;
            }

        // Qt reads the same file (its ICO reader takes cursors), right side up.
        const QImage img(path);
        ASSERT_FALSE(img.isNull());
        ASSERT_EQ(img.size(), QSize(32, 32));
        ASSERT_TRUE(img.hasAlphaChannel());
        const int hx = c.X, hy = c.Y;
        switch (c.Kind) {
        case THotSpot::ArrowTip:
            // The tip is drawn and nothing lies above or left of it.
            EXPECT_TRUE(Opaque(img, hx, hy) || Opaque(img, hx, hy + 1));
            EXPECT_FALSE(Opaque(img, hx + 4, hy - 1));
            EXPECT_TRUE(Opaque(img, hx + 1, hy + 12)) << "the arrow runs down and right from the tip";
            break;
        case THotSpot::Crosshair:
            // The four arms meet at the hot spot; the middle stays open.
            EXPECT_FALSE(Opaque(img, hx, hy));
            for (int d : {-6, 6}) {
                EXPECT_TRUE(Opaque(img, hx + d, hy)) << d;
                EXPECT_TRUE(Opaque(img, hx, hy + d)) << d;
            }
            break;
        case THotSpot::Centre: {
            // Something is drawn near the hot spot (a lens, a palm, a pivot dot).
            int near = 0;
            for (int y = hy - 3; y <= hy + 3; ++y)
                for (int x = hx - 3; x <= hx + 3; ++x)
                    near += Opaque(img, x, y);
            EXPECT_GT(near, 0);
            break;
        }
        }
    }
}

TEST(AssetsCursors, ExamplesFolderSeesTheSameCursors)
{
    // The run command starts the editor in resources/examples, which looks for `cur` there.
    for (const TCursorCase& c : Cursors) {
        const QFileInfo linked(Resources + "/examples/cur/" + c.File);
        EXPECT_TRUE(linked.exists()) << c.File;
        EXPECT_EQ(linked.canonicalFilePath(), QFileInfo(Resources + "/cur/" + c.File).canonicalFilePath());
    }
}

// -------------------------------------------------------------- rotation marks

TEST(AssetsMapImages, EightPicturesWithTheRotationMarksThroughTheirCorners)
{
    // Even pictures are placed so that the selection corner falls on this pixel.
    const std::map<int, QPoint> corner = {{0, {5, 5}}, {2, {10, 5}}, {4, {10, 10}}, {6, {5, 10}}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const QImage img(Resources + QString("/mapimages/%1.png").arg(i));
        ASSERT_FALSE(img.isNull());
        ASSERT_EQ(img.size(), QSize(16, 16));
        ASSERT_TRUE(img.hasAlphaChannel());

        std::map<QRgb, int> colours;
        int clear = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb p = img.pixel(x, y);
                if (qAlpha(p) == 0)
                    ++clear;
                if (qAlpha(p) == 255)
                    ++colours[p & 0xFFFFFF];
            }
        EXPECT_GT(clear, 64) << "the mark leaves the view visible round it";
        const auto main =
            std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; });
        ASSERT_NE(main, colours.end());
        EXPECT_EQ(main->first, i % 2 == 0 ? 0x008000u : 0x000000u) << "green marks, black highlighted ones";

        const QPoint k = corner.at(i - i % 2);
        int near = 0;
        for (int y = k.y() - 1; y <= k.y() + 1; ++y)
            for (int x = k.x() - 1; x <= k.x() + 1; ++x)
                near += Opaque(img, x, y);
        EXPECT_GT(near, 0) << "the arc passes through the corner pixel";
        // Mirror pairs: the arc bulges away from the box, so the far inner quarter stays empty.
        const QPoint inner(k.x() < 8 ? 14 : 1, k.y() < 8 ? 14 : 1);
        EXPECT_FALSE(Opaque(img, inner.x(), inner.y()));
    }
}

// ------------------------------------------------------------------------ icons

TEST(AssetsIcons, EveryButtonHasAReadableIcon)
{
    const char* names[] = {"sbSymbolNew",   "sbSymbolDel",  "sbObjectNew",  "sbObjectDel",
                           "sbObjectFront", "sbObjectBack", "SpeedButton1", "SpeedButton2",
                           "sbPick",        "sbEdit",       "sbPolygon",    "sbLine",
                           "sbSection",     "sbEllipse",    "sbRectangle",  "glyphsmith"};
    std::set<QByteArray> pictures;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        QSvgRenderer svg(Resources + "/icons/" + name + ".svg");
        ASSERT_TRUE(svg.isValid());
        EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 24, 24));

        QImage img(20, 20, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        svg.render(&p);
        p.end();
        int inked = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                inked += qAlpha(img.pixel(x, y)) > 128;
        EXPECT_GT(inked, 20) << "something to see at button size";
        EXPECT_LT(inked, 400) << "not a filled square";
        pictures.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), int(img.sizeInBytes())));
    }
    EXPECT_EQ(pictures.size(), std::size(names)) << "no two buttons look the same";
}

// -------------------------------------------------------------- example library

TEST(AssetsExampleLibrary, OpensAndKeepsTheFixedPositions)
{
    TGisSymbols lib;
    const TFileResult r = ReadLibrary((Resources + "/examples/Symbols.glb").toStdString(), lib, false);
    ASSERT_TRUE(r.Ok) << r.Message;
    ASSERT_GE(lib.Items.size(), 40u);
    EXPECT_EQ(std::string(lib.Signature, 10), "GISSYMBOL6");

    // 0 is "no symbol"; 1..7 are the hatch entries of the area fills; 33 is
    // skipped by the line renderer, so it must not be a line style; 34 is a
    // line style drawn over its base line.
    EXPECT_TRUE(lib.Items[0].Strokes.empty());
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(lib.Items[i].Kind, 0) << i;
    EXPECT_NE(lib.Items[33].Kind, 2);
    EXPECT_EQ(lib.Items[34].Kind, 2);
    EXPECT_EQ(lib.Items[8].Kind, 0) << "the first position an area preview can tile with";

    std::set<int32_t> codes;
    std::set<std::string> names;
    std::map<int, int> kinds;
    for (std::size_t i = 0; i < lib.Items.size(); ++i) {
        const TGisSymbol& s = lib.Items[i];
        const std::string name = Cp1251ToUtf8(s.Name, sizeof s.Name);
        SCOPED_TRACE(std::to_string(i) + " " + name);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "names are unique";
        EXPECT_TRUE(codes.insert(s.Code).second) << "codes are unique (the numbering check would complain)";
        EXPECT_EQ(s.Number, int32_t(i)) << "re-sorting keeps the library order";
        EXPECT_LE(s.Kind, 2);
        EXPECT_GE(s.Group, 0);
        EXPECT_LE(s.Group, 15);
        EXPECT_GT(s.Length, 0) << "the previews refuse a symbol without a size";
        EXPECT_GT(s.Height, 0);
        EXPECT_LE(s.ScaleFrom, s.ScaleTo);
        ++kinds[s.Kind];
        if (i >= 1) {
            EXPECT_FALSE(s.Strokes.empty());
        }
        if (i >= 8 && i != 34 && s.Kind == 2) {
            // A copy spans -Length/2..+Length/2: nothing reaches into the next copy.
            for (const TGisStroke& k : s.Strokes) {
                EXPECT_GE(k.MinX, -s.Length / 2);
                EXPECT_LE(k.MaxX, s.Length / 2);
            }
        }
        for (const TGisStroke& k : s.Strokes) {
            ASSERT_FALSE(k.Points.empty());
            switch (k.Kind) {
            case skOval:
            case skRectangle: EXPECT_EQ(k.Points.size(), 2u); break;
            case skPolygon: EXPECT_GE(k.Points.size(), 3u); break;
            case skPolyline: EXPECT_GE(k.Points.size(), 2u); break;
            default: ADD_FAILURE() << "stroke kind " << int(k.Kind);
            }
            EXPECT_LE(k.BrushStyle, 7);
            const auto [minX, maxX] =
                std::minmax_element(k.Points.begin(), k.Points.end(), [](auto& a, auto& b) { return a.X < b.X; });
            const auto [minY, maxY] =
                std::minmax_element(k.Points.begin(), k.Points.end(), [](auto& a, auto& b) { return a.Y < b.Y; });
            EXPECT_EQ(k.MinX, minX->X);
            EXPECT_EQ(k.MaxX, maxX->X);
            EXPECT_EQ(k.MinY, minY->Y);
            EXPECT_EQ(k.MaxY, maxY->Y);
        }
    }
    // Enough of each kind to try every preview on real signs.
    EXPECT_GE(kinds[0], 7 + 10);
    EXPECT_GE(kinds[1], 15);
    EXPECT_GE(kinds[2], 15);
}

}  // namespace
