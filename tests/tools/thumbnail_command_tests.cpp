// glbtool thumbnail, run as the real program: the grid of the first signs,
// both versions of the format, and the refusals that leave no picture.
#include "tests/library/GlbBytes.h"
#include "tests/tools/GlbtoolRun.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A filled square 200 units across in `color` (0x00BBGGRR) on a 300 x 300 frame.
void AddSquareSymbol(TGlbBytes& bytes, int32_t color, bool older = false)
{
    // The older format has a symbol record of its own, but the stroke and its points are written
    // the same way for both.
    if (older)
        bytes.OldSymbol("sq", 1, 1, 300, 300);
    else
        bytes.Symbol({.Name = "sq", .StrokeCount = 1, .Length = 300, .Height = 300});
    // The square reaches from -100 to 100 inside a frame of 300, which leaves a margin of 50 units
    // on each side. The tests rely on it when they expect white near a cell's corner and colour at
    // its centre.
    bytes
        .Stroke({.Kind = 2,
                 .BrushColor = color,
                 .PenColor = color,
                 .PenWidth = 10,
                 .PointCount = 2,
                 .MinX = -100,
                 .MinY = -100,
                 .MaxX = 100,
                 .MaxY = 100})
        .Point(-100, -100)
        .Point(100, 100);
}

// Red sits in the low byte, so kRed is 0x0000FF, the reverse of the usual RGB order.
constexpr int32_t kGreen = 0x00FF00, kRed = 0x0000FF, kBlack = 0;

// Symbol 0 green, 1 red, the rest black: `count` symbols in all.
TGlbBytes SquaresLibrary(int count, bool older = false)
{
    TGlbBytes bytes;
    // The last character of the signature tells the two versions apart, so it has to match the
    // kind of symbol records that follow.
    bytes.Header(older ? "GISSYMBOLS" : "GISSYMBOL6", count);
    for (int i = 0; i < count; ++i)
        AddSquareSymbol(bytes, i == 0 ? kGreen : i == 1 ? kRed : kBlack, older);
    return bytes;
}

class ThumbnailCommandTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Path(const char* name) const { return Dir.filePath(name); }
};

TEST_F(ThumbnailCommandTest, DrawsSymbolsFromOneOnInAGridOfTheAskedSize)
{
    // Twelve symbols are more than the larger grid needs: without symbol 0, its nine cells take
    // symbols 1 to 9.
    SquaresLibrary(12).Save(Path("lib.glb").toStdString());
    struct TCase {
        int Size;
        int Columns;
    };
    for (const TCase c : {TCase{256, 3}, TCase{64, 2}}) {
        const QString out = Path("thumb.png");
        const TRun r = Glbtool({"thumbnail", Path("lib.glb"), out, "--size", QString::number(c.Size)});
        ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
        const QImage image(out);
        ASSERT_EQ(image.size(), QSize(c.Size, c.Size));
        // For 256 pixels in three columns the side is 85, so cell 4 is sampled at 85 + 42 = 127
        // both ways. For 64 pixels in two columns it is 32.
        const int side = c.Size / c.Columns;
        for (int cell = 0; cell < c.Columns * c.Columns; ++cell) {
            const QColor centre =
                image.pixelColor((cell % c.Columns) * side + side / 2, (cell / c.Columns) * side + side / 2);
            // The first cell holds symbol 1 (red); symbol 0, green, is never drawn.
            const QColor expected = cell == 0 ? QColor(Qt::red) : QColor(Qt::black);
            EXPECT_EQ(centre, expected) << "size " << c.Size << " cell " << cell;
        }
        // This pixel lies in the margin around the first square, so the background has to be white
        // and not transparent or black.
        EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white)) << "size " << c.Size;
    }
}

TEST_F(ThumbnailCommandTest, ADrawingBeyondItsFrameStaysInItsCell)
{
    // Symbol 1: a red line 100 times as long as its frame, through its origin.
    TGlbBytes bytes;
    bytes.Header("GISSYMBOL6", 2);
    AddSquareSymbol(bytes, kGreen);
    // The line runs from -15000 to 15000 in a frame of 300, so without clipping it would cross the
    // whole row of cells.
    bytes.Symbol({.Name = "long", .StrokeCount = 1, .Length = 300, .Height = 300})
        .Stroke({.Kind = 0, .PenColor = kRed, .PenWidth = 40, .PointCount = 2, .MinX = -15000, .MaxX = 15000})
        .Point(-15000, 0)
        .Point(15000, 0);
    bytes.Save(Path("long.glb").toStdString());
    ASSERT_EQ(Glbtool({"thumbnail", Path("long.glb"), Path("long.png"), "--size", "240"}).Code, 0);
    const QImage image(Path("long.png"));
    // With three columns of 80 pixels, x = 10 lies in the first cell, 120 in the middle of the
    // second and 200 in the middle of the third. The row y = 40 passes through the symbol's
    // origin, so a line that leaked would colour all three.
    EXPECT_EQ(image.pixelColor(10, 40), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(120, 40), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(200, 40), QColor(Qt::white));
}

TEST_F(ThumbnailCommandTest, AnOlderVersionLibraryDrawsAsItsConvertedCopy)
{
    SquaresLibrary(5, true).Save(Path("old.glb").toStdString());
    ASSERT_EQ(Glbtool({"convert", Path("old.glb"), Path("new.glb")}).Code, 0);
    ASSERT_EQ(Glbtool({"thumbnail", Path("old.glb"), Path("old.png")}).Code, 0);
    ASSERT_EQ(Glbtool({"thumbnail", Path("new.glb"), Path("new.png")}).Code, 0);
    const QImage old(Path("old.png"));
    // Two null images compare equal, so without this check two failed loads would pass the
    // comparison below.
    EXPECT_FALSE(old.isNull());
    EXPECT_EQ(old, QImage(Path("new.png")));
}

TEST_F(ThumbnailCommandTest, ADamagedLibraryOrBadOptionsLeaveNoPicture)
{
    const std::string whole = SquaresLibrary(12).Bytes;
    TGlbBytes negativeStrokes;
    negativeStrokes.Header("GISSYMBOL6", 2);
    AddSquareSymbol(negativeStrokes, kBlack);
    negativeStrokes.Symbol({.Name = "bad", .StrokeCount = -1});
    TGlbBytes hugePoints;
    // The stroke promises 1 << 30 points and none follow, so the count has to be checked against
    // the file and not trusted for an allocation.
    hugePoints.Header("GISSYMBOL6", 1).Symbol({.StrokeCount = 1}).Stroke({.PointCount = 1 << 30});

    struct TCase {
        const char* What;
        std::string Bytes;  // the library's contents
        QStringList Options;
    };
    // The cut at 14 + 133 + 36 + 16 + 60 = 259 bytes keeps the header and symbol 0 whole and
    // breaks off inside symbol 1. The inflated header replaces the first 14 bytes of a good
    // library, so only its count is wrong.
    const std::vector<TCase> cases = {
        {"not a library", "PK\x03\x04 some archive, long enough for a header", {}},
        {"shorter than a header", "GISSYMBOL6", {}},
        {"cut short after the first symbol", whole.substr(0, 14 + 133 + 36 + 16 + 60), {}},
        {"header promises more than the file holds",
         TGlbBytes().Header("GISSYMBOL6", 1000).Bytes + whole.substr(14),
         {}},
        {"negative stroke count", negativeStrokes.Bytes, {}},
        {"point count beyond the file", hugePoints.Bytes, {}},
        {"size too small", whole, {"--size", "8"}},
        {"size too large", whole, {"--size", "5000"}},
        {"size not a number", whole, {"--size", "big"}},
    };
    for (const TCase& c : cases) {
        QFile file(Path("lib.glb"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The length is passed because library bytes contain zeros, at which a plain C string
        // would stop.
        file.write(c.Bytes.data(), qint64(c.Bytes.size()));
        file.close();
        const TRun r = Glbtool(QStringList{"thumbnail", Path("lib.glb"), Path("new.png")} + c.Options);
        ExpectRefusal(r, c.What, "thumbnail");
        EXPECT_FALSE(QFile::exists(Path("new.png"))) << c.What;

        // A picture that is already there stays as it was.
        QFile old(Path("old.png"));
        // The old picture is written afresh for each case, so damage done in one cannot hide in
        // the next.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("before");
        old.close();
        // The same refusal runs again with an existing target, because a program that opens its
        // output too early would empty the file even though it fails.
        EXPECT_EQ(Glbtool(QStringList{"thumbnail", Path("lib.glb"), Path("old.png")} + c.Options).Code, 1) << c.What;
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("before")) << c.What;
    }
    EXPECT_EQ(Glbtool({"thumbnail", Path("missing.glb"), Path("new.png")}).Code, 1);
    // A folder given as the library has to be refused like a missing file.
    EXPECT_EQ(Glbtool({"thumbnail", Dir.path(), Path("new.png")}).Code, 1);
    EXPECT_FALSE(QFile::exists(Path("new.png")));
}

// A sign of a great many points: one the picture can show is drawn (its
// points within a pixel of each other skipped), one beyond what it can show
// is refused before its points are read; no picture either way on refusal,
// and every refusal in English.
TEST_F(ThumbnailCommandTest, WorkIsBoundedByThePixelsAndRefusalsAreInEnglish)
{
    // x swings between -100 and 100 while y climbs from -100 to 99; with 200000 points, point
    // 100000 is at (-100, 0). Every promised point is really written, so a refusal comes from the
    // number of points and not from a file cut short.
    const auto zigzag = [](int points) {
        TGlbBytes bytes;
        bytes.Header("GISSYMBOL6", 2);
        AddSquareSymbol(bytes, kGreen);
        bytes.Symbol({.Name = "many", .StrokeCount = 1, .Length = 300, .Height = 300});
        bytes.Stroke({.Kind = 1, .PenColor = kBlack, .PenWidth = 10, .PointCount = points});
        for (int i = 0; i < points; ++i)
            bytes.Point(-100 + (i % 2) * 200, -100 + int(200LL * i / points));
        return bytes;
    };
    zigzag(200000).Save(Path("drawn.glb").toStdString());
    const TRun drawn = Glbtool({"thumbnail", Path("drawn.glb"), Path("drawn.png")});
    EXPECT_EQ(drawn.Code, 0) << drawn.Err.toStdString();
    const QImage picture(Path("drawn.png"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_NE(picture.pixel(21, 21), qRgb(255, 255, 255)) << "the zigzag fills the middle of the first cell";

    // 1100000 is just over the limit of 1048576 that the message has to state.
    zigzag(1100000).Save(Path("huge.glb").toStdString());
    const TRun huge = Glbtool({"thumbnail", Path("huge.glb"), Path("huge.png")});
    ExpectRefusal(huge, "more points than can show", "more than 1048576 points");
    EXPECT_FALSE(QFile::exists(Path("huge.png")));

    QFile damaged(Path("damaged.glb"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The file has the signature but no symbol count, so it ends inside the header.
    damaged.write("GISSYMBOL6");
    damaged.close();
    for (const QString& file : {Path("huge.glb"), Path("damaged.glb"), Path("missing.glb"), Dir.path()}) {
        const TRun r = Glbtool({"thumbnail", file, Path("x.png")});
        EXPECT_EQ(r.Code, 1) << file.toStdString();
        // Cyrillic letters start at 0x400, so a Russian message on any of these four refusals
        // fails here.
        for (const QChar c : r.Err)
            EXPECT_LT(c.unicode(), 0x400) << "not English: " << r.Err.toStdString();
    }
}

}  // namespace
