// The object panel's texts and apply, and the object commands, on the model
// alone.
#include "tests/editor/LibraryFixtures.h"
#include "render/geometry/Numbers.h"
#include "editor/editing/ObjectCommands.h"
#include "editor/editing/ObjectPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Checks the object panel's text conversion and the stroke commands on plain structs, with no
// window. The panel tests turn a stroke into texts, edit some of them as a user would, apply them
// and compare the points, the point count and the box. They also pin the order inside the apply,
// since a bad number stops it midway and leaves a defined partial result. The command tests use
// strokes tagged by pen colour, so a list of colours shows which strokes moved, went or were
// copied. The two halves share only the small point and box helpers.
std::vector<TPoint> Pts(std::initializer_list<TPoint> points)
{
    return points;
}

// The texts an unchanged panel would hand to the apply.
TObjectPanelTexts TextsOf(const TGisStroke& s)
{
    // The texts are taken as displayed, so an untouched box or centre field equals the stored
    // value and its difference is zero. A case then changes only what it edits.
    const TObjectPanelValues v = ObjectPanelValues(s);
    TObjectPanelTexts t;
    t.PenColor = v.PenColor;
    t.PenWidth = v.PenWidth;
    t.BrushColor = v.BrushColor;
    t.BrushStyleIndex = v.BrushStyleIndex;
    t.MinX = v.MinX;
    t.MinY = v.MinY;
    t.MaxX = v.MaxX;
    t.MaxY = v.MaxY;
    t.Left = v.Left;
    t.Top = v.Top;
    t.Width = v.Width;
    t.Height = v.Height;
    return t;
}

// Groups the four limits so that one comparison checks the whole box and a failure prints all of
// it.
struct TBox {
    int32_t MinX, MinY, MaxX, MaxY;
    friend bool operator==(const TBox&, const TBox&) = default;
};

TBox BoxOf(const TGisStroke& s)
{
    return {s.MinX, s.MinY, s.MaxX, s.MaxY};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// TBox.
void PrintTo(const TBox& b, std::ostream* os)
{
    *os << b.MinX << "," << b.MinY << ".." << b.MaxX << "," << b.MaxY;
}

}  // namespace

// Defined outside the unnamed namespace on purpose: lookup for TPoint needs it there, and
// object_window_tests.cpp declares the same function and links to this definition.
void PrintTo(const TPoint& p, std::ostream* os)
{
    *os << "(" << p.X << "," << p.Y << ")";
}

namespace {

TEST(ObjectPanelValues, ShowTheStrokeAsThePanelDoes)
{
    // An empty Kind means the panel gets no new kind text, which differs from an empty string.
    struct TCase {
        const char* Name;
        TGisStroke Stroke;
        std::optional<QString> Kind;
        QString Length, Width, Left, Top;
    };
    // Lengths are rounded to whole units: the 100 by 10 box has a diagonal of 100.498, shown as
    // 100, and the 5 by 7 oval 8.6, shown as 9. Half units go to the even number, so the oval's
    // centre 2.5 shows as 2 and 3.5 as 4. The oval of three points shows 4, the length of one side
    // and not the 8 of both.
    const std::vector<TCase> cases = {
        {"polyline 3-4-5", MakeStroke(skPolyline, Pts({{0, 0}, {3, 4}})), QString::fromUtf8("Линия"), "5", "3", "2",
         "2"},
        {"box 0..100", MakeStroke(skRectangle, Pts({{0, 0}, {100, 10}})), QString::fromUtf8("Прямоуголик"), "100",
         "100", "50", "5"},
        {"odd width rounds the centre to even", MakeStroke(skOval, Pts({{0, 0}, {5, 7}})), QString::fromUtf8("Овал"),
         "9", "5", "2", "4"},
        {"one point: no length", MakeStroke(skPolygon, Pts({{-7, 3}})), QString::fromUtf8("Полигон"), "", "0", "-7",
         "3"},
        {"oval of three points keeps the old kind text", MakeStroke(skOval, Pts({{0, 0}, {4, 0}, {4, 4}})),
         std::nullopt, "4", "4", "2", "2"},
        {"unknown kind", MakeStroke(9, Pts({{0, 0}, {6, 0}})), std::nullopt, "6", "6", "3", "0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TObjectPanelValues v = ObjectPanelValues(c.Stroke);
        EXPECT_EQ(v.KindName, c.Kind);
        EXPECT_EQ(v.Length, c.Length);
        EXPECT_EQ(v.Width, c.Width);
        EXPECT_EQ(v.Left, c.Left);
        EXPECT_EQ(v.Top, c.Top);
    }

    // Colours are shown as decimal integers: 0xFFFFFF becomes 16777215.
    TGisStroke s = MakeStroke(skPolyline, Pts({{0, 0}}), 0x0000FF, 12, 6, 0xFFFFFF);
    TObjectPanelValues v = ObjectPanelValues(s);
    EXPECT_EQ(v.PenColor, "255");
    EXPECT_EQ(v.PenWidth, "12");
    EXPECT_EQ(v.BrushColor, "16777215");
    EXPECT_EQ(v.BrushStyleIndex, 6);
    s.BrushStyle = 8;
    EXPECT_EQ(ObjectPanelValues(s).BrushStyleIndex, -1);
}

TEST(PointGridTexts, EveryPointAndAnEmptyRowAfterThem)
{
    // The sizes straddle the minimum of 99 rows. With 98 points the empty row is exactly the last
    // one, with 99 the grid has to grow to 100, and with 150 to 151.
    for (const int n : {0, 5, 98, 99, 150}) {
        SCOPED_TRACE(n);
        std::vector<TPoint> points;
        for (int i = 0; i < n; ++i)
            points.push_back({i, -i});
        const TPointGridTexts grid = PointGridTexts(MakeStroke(skPolyline, points));
        ASSERT_EQ(grid.size(), std::size_t(std::max(99, n + 1)));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(grid[std::size_t(i)].X, QString::number(i));
            EXPECT_EQ(grid[std::size_t(i)].Y, QString::number(-i));
        }
        EXPECT_TRUE(grid[std::size_t(n)].X.isEmpty());
        EXPECT_TRUE(grid[std::size_t(n)].Y.isEmpty());
    }
}

// Edit changes texts that were just filled from Stroke; Points and Box are what the stroke must
// hold after the apply.
struct TApplyCase {
    const char* Name;
    TGisStroke Stroke;
    std::function<void(TObjectPanelTexts&, TPointGridTexts&)> Edit;
    std::vector<TPoint> Points;
    TBox Box;
};

TEST(ApplyObjectPanel, MovesScalesAndRebuildsThePoints)
{
    const TGisStroke line = MakeStroke(skPolyline, Pts({{10, 0}, {30, 20}, {50, 5}}));
    const TGisStroke wide = MakeStroke(skPolyline, Pts({{0, 0}, {100, 40}, {40, 10}}));
    const TGisStroke five = MakeStroke(skPolyline, Pts({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    // A typed box limit counts as a move by its difference from the stored limit: MaxX 70 against
    // 50 adds 20 to every X. A typed size scales about the centre: width 50 instead of 100 halves
    // each distance from 50, so 0, 100 and 40 become 25, 75 and 45.
    const std::vector<TApplyCase> cases = {
        {"nothing typed changes nothing", line, [](auto&, auto&) {}, line.Points, {10, 0, 50, 20}},
        {"MaxX 70 moves every point 20 right",
         line,
         [](auto& t, auto&) { t.MaxX = "70"; },
         Pts({{30, 0}, {50, 20}, {70, 5}}),
         {30, 0, 70, 20}},
        {"MinY -10 moves down",
         line,
         [](auto& t, auto&) { t.MinY = "-10"; },
         Pts({{10, -10}, {30, 10}, {50, -5}}),
         {10, -10, 50, 10}},
        {"MinX and MaxX typed: the MaxX difference alone",
         line,
         [](auto& t, auto&) {
             // MinX alone would mean a move by -10, but MaxX is also typed and wins with 55 - 50 =
             // 5. The points 10, 30 and 50 become 15, 35 and 55, and the typed MinX is dropped.
             t.MinX = "0";
             t.MaxX = "55";
         },
         Pts({{15, 0}, {35, 20}, {55, 5}}),
         {15, 0, 55, 20}},
        {"W 50 scales X about 50",
         wide,
         [](auto& t, auto&) { t.Width = "50"; },
         Pts({{25, 0}, {75, 40}, {45, 10}}),
         {25, 0, 75, 40}},
        {"H alone leaves X",
         wide,
         [](auto& t, auto&) { t.Height = "20"; },
         Pts({{0, 10}, {100, 30}, {40, 15}}),
         {0, 10, 100, 30}},
        {"X= 60 moves 10 right",
         wide,
         [](auto& t, auto&) { t.Left = "60"; },
         Pts({{10, 0}, {110, 40}, {50, 10}}),
         {10, 0, 110, 40}},
        {"box edit wins over a centre edit",
         wide,
         [](auto& t, auto&) {
             // MinY moves the box up by 5. The centre edit would be a move by -50 in X, yet X
             // stays as it was, so a box edit on one axis also silences a centre edit on the
             // other.
             t.MinY = "5";
             t.Left = "0";
         },
         Pts({{0, 5}, {100, 45}, {40, 15}}),
         {0, 5, 100, 45}},
        {"move, then scale about the moved centre",
         wide,
         [](auto& t, auto&) {
             // The move comes first: 200 - 100 shifts the box to 100..200. The scale then works
             // about the new centre 150 with factor 0.5, which takes 100 to 125, 200 to 175 and
             // 140 to 145. The other order would use the old centre.
             t.MaxX = "200";
             t.Width = "50";
         },
         Pts({{125, 0}, {175, 40}, {145, 10}}),
         {125, 0, 175, 40}},
        {"a typed grid value is moved with the rest",
         line,
         [](auto& t, auto& g) {
             // The move works on the grid's texts, not on the stored points, so the typed 35
             // survives and its row still gets the 10 added to Y.
             g[1].X = "35";
             t.MaxY = "30";
         },
         Pts({{10, 10}, {35, 30}, {50, 15}}),
         {10, 10, 50, 30}},
        {"cleared Y of row 3 cuts the list there",
         five,
         [](auto&, auto& g) { g[2].Y = ""; },
         Pts({{0, 0}, {1, 1}}),
         {0, 0, 1, 1}},
        {"a row typed after the last appends",
         five,
         [](auto&, auto& g) {
             // Index 5 is the empty row after the five points. The box is rebuilt from the
             // resulting list, so it stretches to -9 in X and 9 in Y.
             g[5] = {"-9", "9"};
         },
         Pts({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {-9, 9}}),
         {-9, 0, 4, 9}},
        {"cleared row 1 leaves no points and the box", five, [](auto&, auto& g) { g[0].X = ""; }, {}, {0, 0, 4, 4}},
        {"cleared row 1 with a move keeps the moved box",
         five,
         [](auto& t, auto& g) {
             // With no points left there is nothing to rebuild the box from, so it keeps the
             // result of the move: 0..4 becomes 10..14.
             g[0].X = "";
             t.MinX = "10";
         },
         {},
         {10, 0, 14, 4}},
    };
    for (const TApplyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGisStroke s = c.Stroke;
        // Both sets of texts must be taken before the edit and from the same stroke; the apply
        // compares them with the stroke's current box.
        TObjectPanelTexts texts = TextsOf(s);
        TPointGridTexts grid = PointGridTexts(s);
        c.Edit(texts, grid);
        ApplyObjectPanel(s, texts, grid);
        EXPECT_EQ(s.Points, c.Points);
        EXPECT_EQ(s.PointCount, int32_t(s.Points.size()));
        EXPECT_EQ(BoxOf(s), c.Box);
    }
}

TEST(ApplyObjectPanel, DirectFieldsAndTheStyleByte)
{
    TGisStroke s = MakeStroke(skRectangle, Pts({{0, 0}, {4, 4}}));
    // A value other than zero, so that a write of the style that spilled into this field would
    // show.
    s.Reserved1 = 7;
    TObjectPanelTexts t = TextsOf(s);
    t.PenColor = "255";
    // Spaces around a number are accepted, and a colour may be negative: the -1 below is stored as
    // it is.
    t.PenWidth = " 12 ";
    t.BrushColor = "-1";
    t.BrushStyleIndex = 6;
    TPointGridTexts grid = PointGridTexts(s);
    ApplyObjectPanel(s, t, grid);
    EXPECT_EQ(s.PenColor, 255);
    EXPECT_EQ(s.PenWidth, 12);
    EXPECT_EQ(s.BrushColor, -1);
    EXPECT_EQ(s.BrushStyle, 6);
    EXPECT_EQ(s.Reserved1, 7);
}

// A style the list has no item for (another program's, beyond 0..7) shows
// as no item and survives any apply, a change of colour say.
TEST(ApplyObjectPanel, AStyleWithoutAnItemIsKept)
{
    // The index -1 must mean "leave the style alone". Stored into a byte it would become 255, so
    // the styles 8 and 200 are the ones that would reveal such a write; 255 would hide it.
    for (const uint8_t style : {uint8_t(8), uint8_t(200), uint8_t(255)}) {
        TGisStroke s = MakeStroke(skPolygon, Pts({{0, 0}, {4, 4}, {8, 0}}));
        s.BrushStyle = style;
        TObjectPanelTexts t = TextsOf(s);
        ASSERT_EQ(t.BrushStyleIndex, -1) << int(style);
        t.BrushColor = "255";
        TPointGridTexts grid = PointGridTexts(s);
        ApplyObjectPanel(s, t, grid);
        EXPECT_EQ(s.BrushColor, 255) << int(style);
        EXPECT_EQ(s.BrushStyle, style);
        t.BrushStyleIndex = 2;  // an item chosen replaces it
        ApplyObjectPanel(s, t, grid);
        EXPECT_EQ(s.BrushStyle, 2) << int(style);
    }
}

TEST(ApplyObjectPanel, AConversionErrorStopsThereAndKeepsWhatWasDone)
{
    const TGisStroke line = MakeStroke(skPolyline, Pts({{10, 0}, {30, 20}, {50, 5}}), 1, 2, 0, 3);

    {
        SCOPED_TRACE("bad pen width: the pen colour before it is stored, nothing after");
        TGisStroke s = line;
        TObjectPanelTexts t = TextsOf(s);
        t.PenColor = "99";
        t.PenWidth = "2.5";
        // This and the MaxX below are valid edits that come later in the apply. They must have no
        // effect, which shows that the apply stopped at the pen width.
        t.BrushColor = "77";
        t.MaxX = "70";
        TPointGridTexts grid = PointGridTexts(s);
        EXPECT_THROW(ApplyObjectPanel(s, t, grid), EConvertError);
        EXPECT_EQ(s.PenColor, 99);
        EXPECT_EQ(s.PenWidth, 2);
        EXPECT_EQ(s.BrushColor, 3);
        EXPECT_EQ(s.Points, line.Points);
        EXPECT_EQ(grid[0].X, "10");
    }
    {
        SCOPED_TRACE("empty width after a move: grid and box moved, points not yet");
        TGisStroke s = line;
        TObjectPanelTexts t = TextsOf(s);
        t.MaxX = "70";
        t.Width = "";
        TPointGridTexts grid = PointGridTexts(s);
        EXPECT_THROW(ApplyObjectPanel(s, t, grid), EConvertError);
        // The move by 70 - 50 = 20 has already rewritten the grid and the box when the empty width
        // is read. The stroke's points are taken from the grid only in the last step, so they are
        // still the old ones.
        EXPECT_EQ(grid[0].X, "30");
        EXPECT_EQ(grid[2].X, "70");
        EXPECT_EQ(BoxOf(s), (TBox{30, 0, 70, 20}));
        EXPECT_EQ(s.Points, line.Points);
    }
    {
        SCOPED_TRACE("bad cell in row 3: rows 1 and 2 committed, the rest kept");
        TGisStroke s = MakeStroke(skPolyline, Pts({{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
        TObjectPanelTexts t = TextsOf(s);
        TPointGridTexts grid = PointGridTexts(s);
        grid[0] = {"-5", "0"};
        grid[1] = {"1", "9"};
        grid[2].Y = "x";
        EXPECT_THROW(ApplyObjectPanel(s, t, grid), EConvertError);
        // Rows are committed one at a time, and the failing row keeps both its old coordinates.
        // The point count stays 4, and the box is rebuilt over new and old points together: X from
        // -5 to 3, Y from 0 to 9.
        EXPECT_EQ(s.Points, Pts({{-5, 0}, {1, 9}, {2, 2}, {3, 3}}));
        EXPECT_EQ(s.PointCount, 4);
        EXPECT_EQ(BoxOf(s), (TBox{-5, 0, 3, 9}));
    }
    // The typed number itself still fits in 32 bits; the far edge does not. For the box edit the
    // difference is 2147483647 + 150 = 2147483797, and the edge at 150 lands on 2147483947. For
    // the centre edit the difference is 2147483647 and the edge lands on 2147483797. The error
    // names that sum.
    for (const bool byCentre : {false, true}) {
        SCOPED_TRACE(byCentre ? "a centre edit beyond the 32-bit range" : "a box edit beyond the 32-bit range");
        const TGisStroke box = MakeStroke(skRectangle, Pts({{-150, -150}, {150, 150}}));
        TGisStroke s = box;
        TObjectPanelTexts t = TextsOf(s);
        (byCentre ? t.Top : t.MinY) = "2147483647";
        TPointGridTexts grid = PointGridTexts(s);
        // Caught by hand instead of with EXPECT_THROW because the message is checked too.
        try {
            ApplyObjectPanel(s, t, grid);
            ADD_FAILURE() << "no conversion error";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(),
                         byCentre ? "«2147483797» не является целым числом" : "«2147483947» не является целым числом");
        }
        EXPECT_EQ(BoxOf(s), BoxOf(box)) << "the box does not wrap round away from its points";
        EXPECT_EQ(s.Points, box.Points);
        EXPECT_EQ(grid[0].Y, "-150");
    }
    // All rows have to be converted before the first is rewritten. If row 1 were moved before row
    // 2 failed, the second apply would move it again, from 4 to 14 and then to 24.
    for (const char* edit : {"move", "scale"}) {
        SCOPED_TRACE(std::string("bad cell in row 2 of a ") + edit +
                     ": no row rewritten, and the "
                     "apply after mending it acts once");
        const TGisStroke two = MakeStroke(skPolyline, Pts({{4, 0}, {1, 4}}));
        TGisStroke s = two;
        TObjectPanelTexts t = TextsOf(s);
        if (std::string(edit) == "move")
            t.MinX = "11";
        else
            t.Width = "6";
        TPointGridTexts grid = PointGridTexts(s);
        grid[1].X = "abc";
        EXPECT_THROW(ApplyObjectPanel(s, t, grid), EConvertError);
        EXPECT_EQ(grid[0].X, "4");
        EXPECT_EQ(BoxOf(s), BoxOf(two));
        // The texts still ask for the same edit and the box is unchanged, so the difference is
        // found afresh. The move adds 11 - 1 = 10. The scale doubles distances about 3, which is 1
        // plus half the width, 1.5, rounded to 2: so 4 becomes 5 and 1 becomes -1.
        grid[1].X = "1";
        ApplyObjectPanel(s, t, grid);
        EXPECT_EQ(s.Points, std::string(edit) == "move" ? Pts({{14, 0}, {11, 4}}) : Pts({{5, 0}, {-1, 4}}));
    }
}

TEST(ApplyObjectPanel, AStrokeOfManyPointsKeepsThemAll)
{
    std::vector<TPoint> points;
    for (int i = 0; i < 150; ++i)
        points.push_back({i, i % 7});
    TGisStroke s = MakeStroke(skPolyline, points);
    TObjectPanelTexts t = TextsOf(s);
    // The lowest Y is 0, so this is a move by 100. It also applies to the row typed below, whose Y
    // of 0 ends as 100.
    t.MinY = "100";
    TPointGridTexts grid = PointGridTexts(s);
    grid[150] = {"500", "0"};
    ApplyObjectPanel(s, t, grid);
    ASSERT_EQ(s.PointCount, 151);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(s.Points[std::size_t(i)], (TPoint{i, i % 7 + 100})) << i;
    EXPECT_EQ(s.Points[150], (TPoint{500, 100}));
}

// ---- The object commands ----

// Strokes told apart by their pen colour 0, 1, 2, ...; a colour in `empty`
// gets no points.
TGisSymbol Numbered(int count, std::initializer_list<int> empty = {})
{
    std::vector<TGisStroke> strokes;
    for (int i = 0; i < count; ++i) {
        std::vector<TPoint> points{{i, 0}, {i + 10, 5}};
        if (std::find(empty.begin(), empty.end(), i) != empty.end())
            points.clear();
        strokes.push_back(MakeStroke(skPolyline, points, i));
        // A second tag that must travel with the colour: stroke 2 carries 102. Order() checks the
        // pair, so a command that moved only some of the fields would be caught. The tag is a
        // byte, so counts above 156 would wrap.
        strokes.back().Reserved2 = uint8_t(i + 100);
    }
    return MakeSymbol("s", 100, 100, 1, strokes);
}

// Besides listing the colours it checks each stroke's second tag and that StrokeCount matches the
// list, so every test that calls it covers those rules as well.
std::vector<int> Order(const TGisSymbol& symbol)
{
    std::vector<int> order;
    for (const TGisStroke& s : symbol.Strokes) {
        order.push_back(s.PenColor);
        EXPECT_EQ(s.Reserved2, s.PenColor + 100) << "a stroke moves whole";
    }
    EXPECT_EQ(symbol.StrokeCount, int32_t(symbol.Strokes.size()));
    return order;
}

// SymbolIndex keeps its default because the commands are handed the symbol itself. Order and
// repeats are kept as given, which the tests use on purpose.
TGisSelection Sel(std::initializer_list<int> strokes)
{
    TGisSelection selection;
    for (const int i : strokes) {
        TGisSelectItem item;
        item.StrokeIndex = i;
        selection.push_back(item);
    }
    return selection;
}

TEST(ObjectCommands, ReorderAndDelete)
{
    using TCommand = TGisSelection (*)(TGisSymbol&, const TGisSelection&);
    // The three commands share one signature, so a plain function pointer lets one table cover
    // them all.
    struct TCase {
        const char* Name;
        TCommand Command;
        TGisSymbol Symbol;
        TGisSelection Selection;
        std::vector<int> Order;
    };
    // The end of the stroke list is the top. Front and back keep the strokes' order in the symbol,
    // not in the selection: naming 3, 1, 2 still puts 1, 2, 3 at the end. Delete also removes
    // strokes without points that were not selected, while a reorder keeps them.
    const std::vector<TCase> cases = {
        {"delete one", DeleteStrokes, Numbered(5), Sel({2}), {0, 1, 3, 4}},
        {"delete also drops an empty stroke", DeleteStrokes, Numbered(5, {1}), Sel({3}), {0, 2, 4}},
        {"delete several, named twice", DeleteStrokes, Numbered(5), Sel({4, 0, 4}), {1, 2, 3}},
        {"delete the only stroke", DeleteStrokes, Numbered(1), Sel({0}), {}},
        {"delete ignores a stale index", DeleteStrokes, Numbered(3), Sel({7, -1}), {0, 1, 2}},
        {"back on 3 of 5", SendStrokesToBack, Numbered(5), Sel({3}), {3, 0, 1, 2, 4}},
        {"back on the bottom one", SendStrokesToBack, Numbered(3), Sel({0}), {0, 1, 2}},
        {"front on 1 of 5", BringStrokesToFront, Numbered(5), Sel({1}), {0, 2, 3, 4, 1}},
        {"front on the top one", BringStrokesToFront, Numbered(3), Sel({2}), {0, 1, 2}},
        {"front on three keeps their order", BringStrokesToFront, Numbered(6), Sel({3, 1, 2}), {0, 4, 5, 1, 2, 3}},
        {"back on two keeps their order", SendStrokesToBack, Numbered(5), Sel({4, 2}), {2, 4, 0, 1, 3}},
        {"front keeps an empty stroke", BringStrokesToFront, Numbered(3, {0}), Sel({0}), {1, 2, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGisSymbol symbol = c.Symbol;
        // The returned selection is empty because the old indices no longer name the same strokes:
        // after sending 3 to the back of five, index 3 holds stroke 2.
        EXPECT_TRUE(c.Command(symbol, c.Selection).empty());
        EXPECT_EQ(Order(symbol), c.Order);
    }
}

TEST(ObjectCommands, CopyAndPasteAreDeepAndStack)
{
    TGisSymbol a = Numbered(3);
    // Unlike the reorder commands, a copy follows the order of the selection, so stroke 2 comes
    // before stroke 0.
    const std::vector<TGisStroke> clipboard = CopyStrokes(a, Sel({2, 0}));
    ASSERT_EQ(clipboard.size(), 2u);
    EXPECT_EQ(clipboard[0].PenColor, 2);
    EXPECT_EQ(clipboard[1].PenColor, 0);
    a.Strokes[2].Points[0].X = 999;  // the copy has its own points
    EXPECT_EQ(clipboard[0].Points[0].X, 2);

    TGisSymbol b = Numbered(1);
    // Each paste appends to the end and returns a selection of the new strokes: indices 1 and 2
    // first, then 3 and 4. The 4 passed in is only stamped into the items as their symbol index.
    const TGisSelection first = PasteStrokes(b, 4, clipboard);
    const TGisSelection second = PasteStrokes(b, 4, clipboard);
    EXPECT_EQ(Order(b), (std::vector<int>{0, 2, 0, 2, 0}));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].StrokeIndex, 1);
    EXPECT_EQ(first[1].StrokeIndex, 2);
    EXPECT_EQ(second[0].StrokeIndex, 3);
    EXPECT_EQ(second[1].SymbolIndex, 4);
    EXPECT_EQ(b.Strokes[3].Points, clipboard[0].Points);
    EXPECT_EQ(BoxOf(b.Strokes[3]), BoxOf(clipboard[0]));
    // Strokes from two pastes must not share points either, so a change in one leaves the other at
    // 0.
    b.Strokes[1].Points[0].Y = -1;
    EXPECT_EQ(b.Strokes[3].Points[0].Y, 0);
}

TEST(ObjectCommands, NudgeMovesEachSelectedStrokeOnce)
{
    struct TCase {
        int32_t Dx, Dy;
    };
    for (const TCase c : {TCase{0, kNudgeStep}, {0, -kNudgeStep}, {-kNudgeStep, 0}, {kNudgeStep, 0}}) {
        SCOPED_TRACE(testing::Message() << c.Dx << "," << c.Dy);
        TGisSymbol symbol = Numbered(3);
        // Stroke 1 is named twice; a plain loop over the selection would move it two steps.
        NudgeStrokes(symbol, Sel({1, 2, 1}), c.Dx, c.Dy);
        EXPECT_EQ(symbol.Strokes[0].Points, Pts({{0, 0}, {10, 5}}));
        for (int i : {1, 2}) {
            EXPECT_EQ(symbol.Strokes[std::size_t(i)].Points, Pts({{i + c.Dx, c.Dy}, {i + 10 + c.Dx, 5 + c.Dy}}));
            EXPECT_EQ(BoxOf(symbol.Strokes[std::size_t(i)]), (TBox{i + c.Dx, c.Dy, i + 10 + c.Dx, 5 + c.Dy}));
        }
    }
}

TEST(ObjectCommands, MirrorAboutTheRoundedCentre)
{
    struct TCase {
        const char* Name;
        TMirrorAxis Axis;
        std::vector<TPoint> Points, Once, Twice;
    };
    // A point is reflected about the box's lower limit plus half its size, rounded to even. For
    // 0..5 that is 2, so x becomes 4 - x and the box -1..4. The next centre is -1 + 2 = 1, which
    // brings the shape back two units to the left. For 0..7 the half is 4 and the drift goes
    // right.
    const std::vector<TCase> cases = {
        {"odd width: one unit left each time", TMirrorAxis::Horizontal, Pts({{0, 1}, {5, 2}, {1, 3}}),
         Pts({{4, 1}, {-1, 2}, {3, 3}}), Pts({{-2, 1}, {3, 2}, {-1, 3}})},
        {"even width stays", TMirrorAxis::Horizontal, Pts({{0, 1}, {4, 2}, {1, 3}}), Pts({{4, 1}, {0, 2}, {3, 3}}),
         Pts({{0, 1}, {4, 2}, {1, 3}})},
        {"vertical, odd height", TMirrorAxis::Vertical, Pts({{1, 0}, {2, 5}, {3, 1}}), Pts({{1, 4}, {2, -1}, {3, 3}}),
         Pts({{1, -2}, {2, 3}, {3, -1}})},
        {"3.5 rounds to 4: one unit right each time", TMirrorAxis::Horizontal, Pts({{0, 0}, {7, 0}}),
         Pts({{8, 0}, {1, 0}}), Pts({{2, 0}, {9, 0}})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGisStroke s = MakeStroke(skPolyline, c.Points);
        MirrorStroke(s, c.Axis);
        EXPECT_EQ(s.Points, c.Once);
        MirrorStroke(s, c.Axis);
        EXPECT_EQ(s.Points, c.Twice);
        // The box has to match one built afresh from the final points; a stale box would give the
        // next mirror a wrong centre.
        EXPECT_EQ(BoxOf(s), BoxOf(MakeStroke(skPolyline, c.Twice)));
    }
}

}  // namespace
