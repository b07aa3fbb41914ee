// The re-sorted order: Number, then ScaleFrom, then Code, stable; negative
// Numbers left out; compared with the straightforward scan over every number.
#include "tests/library/GlbBytes.h"
#include "library/LibraryFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

// strncpy adds no terminator when the text fills the field, so names passed here must be shorter
// than Name; the rest is filled with zeros.
TGisSymbol Sym(int32_t number, int32_t scaleFrom, int32_t code, const char* name = "")
{
    TGisSymbol s;
    s.Number = number;
    s.ScaleFrom = scaleFrom;
    s.Code = code;
    std::strncpy(s.Name, name, sizeof s.Name);
    return s;
}

// Count has to equal the number of Items, because ScanOrder takes its loop bound from Count and
// indexes Items with it.
TGisSymbols Library(std::vector<TGisSymbol> items)
{
    TGisSymbols lib;
    lib.Items = std::move(items);
    lib.Count = int32_t(lib.Items.size());
    return lib;
}

// The order as the scan over every number from 0 to the largest produces it:
// for each number, repeatedly take the first symbol with the smallest
// ScaleFrom, then the smallest Code.
std::vector<int32_t> ScanOrder(const TGisSymbols& lib)
{
    // Starting from 0 leaves an empty or all-negative library with one fruitless pass and an empty
    // order. The outer loop runs once per number up to the largest, so this reference suits small
    // Numbers only; the huge ones are tested against a written-out list.
    int32_t maxNumber = 0;
    for (const TGisSymbol& s : lib.Items)
        maxNumber = std::max(maxNumber, s.Number);
    std::vector<int32_t> order;
    for (int32_t n = 0; n <= maxNumber; ++n) {
        std::vector<int32_t> pending;
        for (int32_t i = 0; i < lib.Count; ++i)
            if (lib.Items[i].Number == n)
                pending.push_back(i);
        while (!pending.empty()) {
            std::size_t best = 0;
            for (std::size_t k = 1; k < pending.size(); ++k) {
                const TGisSymbol& a = lib.Items[pending[k]];
                const TGisSymbol& b = lib.Items[pending[best]];
                // Strictly less, so on a full tie the earlier symbol wins. With (ScaleFrom, Code)
                // of (500,2), (500,1), (500,2) the picks are the second, then the first, then the
                // third.
                if (a.ScaleFrom < b.ScaleFrom || (a.ScaleFrom == b.ScaleFrom && a.Code < b.Code))
                    best = k;
            }
            order.push_back(pending[best]);
            // erase keeps the others in library order, which the tie rule relies on; swapping in
            // the last element would break it.
            pending.erase(pending.begin() + std::ptrdiff_t(best));
        }
    }
    return order;
}

TEST(ResortTest, AgreesWithTheScanOnRandomLibraries)
{
    std::mt19937 rng(12345);
    for (int round = 0; round < 200; ++round) {
        // The ranges are narrow so that up to 40 symbols often share a number and both keys, which
        // exercises ties. Size 0 covers the empty library, and -3 to -1 the symbols to be dropped.
        std::uniform_int_distribution<int> size(0, 40), number(-3, 12), key(-2, 4);
        std::vector<TGisSymbol> items;
        for (int i = size(rng); i > 0; --i)
            items.push_back(Sym(number(rng), key(rng) * 1000, key(rng)));
        const TGisSymbols lib = Library(items);
        EXPECT_EQ(ResortedOrder(lib), ScanOrder(lib)) << "round " << round;
    }
}

TEST(ResortTest, OrderByNumberScaleAndCodeKeepingTiesAndDroppingNegatives)
{
    // Number 0 gives "first" (scale 100), then "a" (code 1), then "b" and "b2", tied at 500 and 2
    // and kept in library order. The Numbers reach both ends of int32_t, so stepping through every
    // value up to the largest would be far too slow.
    const TGisSymbols lib = Library({
        Sym(2000000000, 0, 0, "huge"),
        Sym(0, 500, 2, "b"),
        Sym(-1, 0, 0, "negative"),
        Sym(0, 500, 1, "a"),
        Sym(0, 500, 2, "b2"),
        Sym(0, 100, 9, "first"),
        Sym(INT32_MAX, 0, 0, "max"),
        Sym(INT32_MIN, 0, 0, "min"),
        Sym(7, 0, 0, "seven"),
    });
    std::vector<std::string> names;
    for (int32_t i : ResortedOrder(lib))
        names.push_back(lib.Items[i].Name);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "a", "b", "b2", "seven", "huge", "max"}));
}

TEST(ResortTest, CopyIsDeepAndKeepsEveryStrokeField)
{
    TGisSymbol s = Sym(1, 0, 0, "s");
    TGisStroke k;
    k.Kind = 3;
    k.Reserved1 = 0xAB;
    k.Reserved2 = 0xCD;
    k.BrushStyle = 6;
    k.Points = {{1, 2}, {3, 4}, {5, 6}};
    k.PointCount = 3;
    k.MinX = -100;  // a stored box that does not describe the points stays
    s.Strokes = {k};
    s.StrokeCount = 1;
    // The symbol with the stroke stands second but has the smaller Number, so sorted.Items[0] is
    // the copy of lib.Items[1].
    TGisSymbols lib = Library({Sym(2, 0, 0, "t"), s});

    TGisSymbols sorted = ResortedLibrary(lib);
    EXPECT_EQ(std::string(sorted.Signature, 10), "GISSYMBOL6");
    ASSERT_EQ(sorted.Count, 2);
    EXPECT_STREQ(sorted.Items[0].Name, "s");
    const TGisStroke& c = sorted.Items[0].Strokes.at(0);
    EXPECT_EQ(c.Reserved1, 0xAB);
    EXPECT_EQ(c.Reserved2, 0xCD);
    EXPECT_EQ(c.MinX, -100);
    sorted.Items[0].Strokes[0].Points[0].X = 99;
    EXPECT_EQ(lib.Items[1].Strokes[0].Points[0].X, 1) << "the copy shares nothing with the library";
    EXPECT_STREQ(lib.Items[0].Name, "t") << "the library keeps its order";
}

TEST(ResortTest, WritesTheSortedCopyInTheCurrentVersion)
{
    TGisSymbol s = Sym(0, 0, 0, "zero");
    s.Strokes.resize(1);
    s.Strokes[0].Reserved1 = 5;
    s.Strokes[0].Reserved2 = 6;
    s.StrokeCount = 1;
    // The negative symbol must not reach the file, so two of the three are read back, in reversed
    // order.
    const TGisSymbols lib = Library({Sym(1999999999, 0, 3, "big"), Sym(-5, 0, 0, "gone"), s});
    QTemporaryDir dir;
    const std::string file = dir.filePath("sorted.glb").toStdString();
    ASSERT_TRUE(ResortLibrary(file, lib).Ok);

    TGisSymbols back;
    // Passing false reads without making a backup beside the file.
    ASSERT_TRUE(ReadLibrary(file, back, false).Ok);
    ASSERT_EQ(back.Count, 2);
    EXPECT_STREQ(back.Items[0].Name, "zero");
    EXPECT_EQ(back.Items[0].Strokes[0].Reserved1, 5);
    EXPECT_EQ(back.Items[0].Strokes[0].Reserved2, 6);
    EXPECT_STREQ(back.Items[1].Name, "big");
    // Sorting changes positions only: the second symbol keeps its Number and is not renumbered.
    EXPECT_EQ(back.Items[1].Number, 1999999999);
}

}  // namespace
