// The typed transforms of the selection on the model: exact results, one
// rounding per point (halves to even), ovals and rectangles turned into
// polygons when a turn would flatten them, and each transform one undo
// step that gives back the bytes it changed.
#include "editor/editing/AlignStrokes.h"
#include "editor/editing/EditHistory.h"
#include "tests/editor/LibraryFixtures.h"
#include "editor/editing/TransformFields.h"
#include "editor/editing/TypedTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

using TPoints = std::vector<TPoint>;

// The items name symbol 0 and repeat an index as often as it is given, which the mirror test uses
// to pass the same stroke twice.
TGisSelection Items(std::initializer_list<int32_t> strokes)
{
    TGisSelection out;
    for (const int32_t i : strokes)
        out.push_back(TGisSelectItem{0, i, -1, 0, 0, 0, 0});
    return out;
}

TGisSymbol Symbol(std::vector<TGisStroke> strokes)
{
    return MakeSymbol("t", 400, 400, 1, std::move(strokes));
}

TEST(TypedTransform, TurningASquareBy30DegreesMakesThePolygonTheArithmeticSays)
{
    // The 10 mm square about its middle (500, 500): each corner at
    // 500 + 707.1068 (cos, sin)(45 + 90k + 30 degrees), rounded.
    TGisSymbol s = Symbol({MakeStroke(skRectangle, {{0, 0}, {1000, 1000}})});
    // The 0 is the symbol index stored in the items, not a stroke.
    const TGisSelection all = SelectAllStrokes(s, 0);
    EXPECT_TRUE(TurnFlattensShapes(s, all, 30));
    const TTransformCentre centre = *SelectionMiddle(s, all);
    EXPECT_DOUBLE_EQ(centre.X, 500);
    // Corner (0, 0) lies at 225 degrees from the middle and goes to 255: 500 + 707.1068 * -0.2588
    // = 317 and 500 + 707.1068 * -0.9659 = -183. The corners keep their order round the square, so
    // this is the first point of the polygon.
    const TTransformOutcome outcome = RotateSelectedStrokes(s, all, centre, 30, TShapeTurn::AsPolygons);
    EXPECT_EQ(outcome.Rectangles, 1);
    EXPECT_EQ(outcome.Ovals, 0);
    const TGisStroke& turned = s.Strokes[0];
    EXPECT_EQ(turned.Kind, skPolygon);
    EXPECT_EQ(turned.Points, (TPoints{{317, -183}, {1183, 317}, {683, 1183}, {-183, 683}}));
    EXPECT_EQ(turned.PointCount, 4);
    EXPECT_EQ(turned.MinX, -183);
    EXPECT_EQ(turned.MaxY, 1183);
    EXPECT_EQ(turned.BrushColor, 0xFFFFFF);  // pen and fill kept

    // Kept as two corners, the rectangle is spanned by the turned corners, as
    // after the mouse rotation.
    TGisSymbol kept = Symbol({MakeStroke(skRectangle, {{0, 0}, {1000, 1000}})});
    EXPECT_EQ(RotateSelectedStrokes(kept, all, centre, 30, TShapeTurn::KeepCorners).Rectangles, 0);
    EXPECT_EQ(kept.Strokes[0].Kind, skRectangle);
    // These are the first and third points of the polygon above. As two corners they span a box
    // 366 wide and 1366 high instead of a turned square, which is the flattening that
    // TurnFlattensShapes reports.
    EXPECT_EQ(kept.Strokes[0].Points, (TPoints{{317, -183}, {683, 1183}}));
}

TEST(TypedTransform, QuarterTurnsKeepOvalsAndRectanglesAsTheyAre)
{
    // Includes a negative turn, three quarters and no turn at all, since each multiple of 90
    // degrees leaves the sides parallel to the axes.
    for (const double angle : {90.0, -90.0, 180.0, 270.0, 0.0}) {
        SCOPED_TRACE(angle);
        TGisSymbol s =
            Symbol({MakeStroke(skRectangle, {{0, 0}, {1000, 400}}), MakeStroke(skOval, {{0, 0}, {1000, 400}})});
        const TGisSelection all = SelectAllStrokes(s, 0);
        EXPECT_FALSE(TurnFlattensShapes(s, all, angle));
        const TTransformOutcome outcome = RotateSelectedStrokes(s, all, {500, 200}, angle, TShapeTurn::AsPolygons);
        EXPECT_EQ(outcome.Rectangles + outcome.Ovals, 0);
        EXPECT_EQ(s.Strokes[0].Kind, skRectangle);
        EXPECT_EQ(s.Strokes[1].Kind, skOval);
        // A quarter turn swaps the sides about the middle.
        const bool quarter = std::fmod(std::fabs(angle), 180.0) == 90;
        EXPECT_EQ(s.Strokes[1].MaxX - s.Strokes[1].MinX, quarter ? 400 : 1000);
        // The 1000 wide oval becomes 400 wide about X 500, so it starts at 500 - 200 = 300.
        EXPECT_EQ(s.Strokes[1].MinX, quarter ? 300 : 0);
    }
    // Polylines and polygons never need asking.
    TGisSymbol lines = Symbol({MakeStroke(skPolyline, {{0, 0}, {10, 10}})});
    EXPECT_FALSE(TurnFlattensShapes(lines, Items({0}), 30));
}

TEST(TypedTransform, AnOvalTurnedBecomesAPolygonWithinHalfAUnit)
{
    // No size still gives 8 vertices, and a huge oval stops at kMaxOvalVertices. In between, a
    // chord of a 100-sided polygon in a circle of radius 1000 falls short of the arc by 1000 * (1
    // - cos(pi / 100)) = 0.49, just within half a unit.
    EXPECT_EQ(OvalPolygonVertexCount(0, 0), 8);
    EXPECT_EQ(OvalPolygonVertexCount(10, 10), 12);
    EXPECT_EQ(OvalPolygonVertexCount(1000, 500), 100);
    EXPECT_EQ(OvalPolygonVertexCount(1e9, 1), kMaxOvalVertices);

    const double rx = 1000, ry = 500;
    TGisSymbol s = Symbol({MakeStroke(skOval, {{-1000, -500}, {1000, 500}}, 0x112233, 7, 2, 0x445566)});
    const TTransformOutcome outcome = RotateSelectedStrokes(s, Items({0}), {0, 0}, 45, TShapeTurn::AsPolygons);
    EXPECT_EQ(outcome.Ovals, 1);
    const TGisStroke& p = s.Strokes[0];
    EXPECT_EQ(p.Kind, skPolygon);
    ASSERT_EQ(p.Points.size(), 100u);
    EXPECT_EQ(p.PenWidth, 7);
    EXPECT_EQ(p.BrushStyle, 2);
    // Every vertex, turned back, lies on the oval but for its rounding.
    const double c = std::cos(std::numbers::pi / 4), sn = std::sin(std::numbers::pi / 4);
    for (const TPoint& v : p.Points) {
        // Turns the vertex back by 45 degrees. On the unturned oval hypot(x / rx, y / ry) is 1.
        const double x = v.X * c + v.Y * sn, y = -v.X * sn + v.Y * c;
        const double along = std::hypot(x / rx, y / ry);
        // Rounding moves a vertex by at most 0.5 in X and in Y, about 0.71 in all. Divided by the
        // shorter radius, where it counts most, that stays below 0.75 / 500.
        EXPECT_NEAR(along, 1.0, 0.75 / ry);
    }
    // The first vertex is the right end of the axis, turned by 45 degrees.
    EXPECT_EQ(p.Points[0], (TPoint{707, 707}));
}

TEST(TypedTransform, ScalingHalvesEveryStrokeAboutTheMiddleAndRoundsHalvesToEven)
{
    // Select all, then 50 %: every stroke halves about the box's middle
    // (100, 0).
    TGisSymbol s = Symbol({MakeStroke(skRectangle, {{-100, -100}, {300, 100}}),
                           MakeStroke(skPolyline, {{0, 0}, {200, 50}}), MakeStroke(skOval, {{-50, -80}, {50, 80}})});
    const TGisSelection all = SelectAllStrokes(s, 0);
    // SelectionMiddle returns an optional and is read without a check, which is fine for a
    // selection with strokes. The box here is -100..300 by -100..100.
    ScaleSelectedStrokes(s, all, *SelectionMiddle(s, all), 50, 50);
    EXPECT_EQ(s.Strokes[0].Points, (TPoints{{0, -50}, {200, 50}}));
    EXPECT_EQ(s.Strokes[1].Points, (TPoints{{50, 0}, {150, 25}}));
    // The oval shows that the middle is shared: scaled about its own centre it would stay around X
    // 0, but -50 becomes 100 - 150 / 2 = 25.
    EXPECT_EQ(s.Strokes[2].Points, (TPoints{{25, -40}, {75, 40}}));
    EXPECT_EQ(s.Strokes[2].Kind, skOval);
    EXPECT_EQ(s.Strokes[0].MinX, 0);
    EXPECT_EQ(s.Strokes[0].MaxX, 200);

    // A transform lists the move in X and Y, the two percentages and the angle. Halves to even:
    // (1, 3) * 0.5 = (0.5, 1.5) gives (0, 2), and 2.5 gives 2. The move of 0.125 mm is 12.5 units
    // and is rounded to 12 before it is added, so 1 becomes 13; rounding the sum 13.5 would give
    // 14.
    struct TCase {
        const char* Name;
        TTypedTransform Transform;
        TTransformCentre Centre;
        TPoints Expected;
    } cases[] = {
        {"halves to even", {0, 0, 50, 50, 0}, {0, 0}, {{0, 2}, {2, -4}, {-2, 0}}},
        {"X alone", {0, 0, 150, 100, 0}, {0, 0}, {{2, 3}, {8, -7}, {-4, 1}}},
        {"a negative scale mirrors", {0, 0, -100, 100, 0}, {0, 0}, {{-1, 3}, {-5, -7}, {3, 1}}},
        {"about the pivot", {0, 0, 200, 200, 0}, {10, -10}, {{-8, 16}, {0, -4}, {-16, 12}}},
        {"a move in mm, rounded", {0.125, -0.375, 100, 100, 0}, {0, 0}, {{13, -35}, {17, -45}, {9, -37}}},
        // Scale, then turn, then move: (1, 3) * 2 = (2, 6), a quarter turn
        // gives (-6, 2), the move of 1 mm (94, 2).
        {"all at once", {1, 0, 200, 200, 90}, {0, 0}, {{94, 2}, {114, 10}, {98, -6}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh triangle for each case, so that the roundings of one do not carry over into the
        // next.
        TGisSymbol t = Symbol({MakeStroke(skPolygon, {{1, 3}, {5, -7}, {-3, 1}})});
        ApplyTypedTransform(t, Items({0}), c.Centre, c.Transform);
        EXPECT_EQ(t.Strokes[0].Points, c.Expected);
    }
}

TEST(TypedTransform, MirroringASelectionOfSeveralStrokesMirrorsThemAsOne)
{
    // Box 0..25: the centre is 0 + Round(12.5) = 12, so X becomes 24 - X.
    TGisSymbol s = Symbol({MakeStroke(skRectangle, {{0, 0}, {10, 10}}), MakeStroke(skRectangle, {{20, 0}, {25, 5}}),
                           MakeStroke(skPolyline, {{500, 500}, {600, 600}})});
    // Stroke 0 is listed twice but must be mirrored once, as a second mirroring would bring it
    // back to where it was.
    MirrorSelectedStrokes(s, Items({0, 1, 0}), TMirrorAxis::Horizontal);
    // The points are mirrored in place and not sorted, so the first corner is now the right one,
    // while MinX is 14.
    EXPECT_EQ(s.Strokes[0].Points, (TPoints{{24, 0}, {14, 10}}));
    EXPECT_EQ(s.Strokes[1].Points, (TPoints{{4, 0}, {-1, 5}}));
    EXPECT_EQ(s.Strokes[0].MinX, 14);
    EXPECT_EQ(s.Strokes[2].Points, (TPoints{{500, 500}, {600, 600}}));  // not selected
    // The box now covers both rectangles at their new places; Y still runs from 0 to 10, so the
    // centre is 5 and the corner at Y 5 stays.
    MirrorSelectedStrokes(s, Items({0, 1}), TMirrorAxis::Vertical);  // box 0..10: Y becomes 10 - Y
    EXPECT_EQ(s.Strokes[1].Points, (TPoints{{4, 10}, {-1, 5}}));

    // One stroke: the one-stroke mirror exactly.
    TGisSymbol one = Symbol({MakeStroke(skPolyline, {{0, 7}, {5, 9}})});
    // Copied before the mirroring, so that both functions start from the same points. The box 0..5
    // has its centre at Round(2.5) = 2, hence X becomes 4 - X.
    TGisStroke alone = one.Strokes[0];
    MirrorSelectedStrokes(one, Items({0}), TMirrorAxis::Horizontal);
    MirrorStroke(alone, TMirrorAxis::Horizontal);
    EXPECT_EQ(one.Strokes[0].Points, alone.Points);
    EXPECT_EQ(one.Strokes[0].Points, (TPoints{{4, 7}, {-1, 9}}));
}

// The library's bytes as the file would hold them.
std::string Bytes(const TGisSymbols& lib)
{
    std::string out;
    for (const TGisSymbol& s : lib.Items) {
        // The cast to the record base leaves out the vector that the symbol adds. Its bytes hold
        // pointers, which can differ between equal symbols; the strokes and points are appended by
        // value instead.
        out.append(reinterpret_cast<const char*>(static_cast<const TGisSymbolRecord*>(&s)), sizeof(TGisSymbolRecord));
        for (const TGisStroke& k : s.Strokes) {
            out.append(reinterpret_cast<const char*>(static_cast<const TGisStrokeRecord*>(&k)),
                       sizeof(TGisStrokeRecord));
            out.append(reinterpret_cast<const char*>(k.Points.data()), k.Points.size() * sizeof(TPoint));
        }
    }
    return out;
}

TEST(TypedTransform, EachCommandIsOneStepThatUndoesToTheSameBytes)
{
    // Each command is wrapped to take a symbol and a selection, so that one loop can run the same
    // undo and redo check on all of them.
    const std::pair<const char*, std::function<void(TGisSymbol&, const TGisSelection&)>> commands[] = {
        {"move",
         [](TGisSymbol& s, const TGisSelection& sel) {
             ApplyTypedTransform(s, sel, {0, 0}, {1.5, -2});
         }},
        {"scale",
         [](TGisSymbol& s, const TGisSelection& sel) {
             ScaleSelectedStrokes(s, sel, {3, 3}, 33, 250);
         }},
        {"turn into polygons",
         [](TGisSymbol& s, const TGisSelection& sel) {
             RotateSelectedStrokes(s, sel, *SelectionMiddle(s, sel), 30, TShapeTurn::AsPolygons);
         }},
        {"mirror",
         [](TGisSymbol& s, const TGisSelection& sel) { MirrorSelectedStrokes(s, sel, TMirrorAxis::Vertical); }},
        {"align", [](TGisSymbol& s, const TGisSelection& sel) { AlignStrokes(s, sel, TAlignEdge::Right); }},
        {"distribute",
         [](TGisSymbol& s, const TGisSelection& sel) { DistributeStrokes(s, sel, TSpreadAxis::UpAndDown); }},
        {"centre", [](TGisSymbol& s, const TGisSelection& sel) { CentreOnOrigin(s, sel); }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        // The edited symbol is number 1 of two, so a step that put its change back into the wrong
        // symbol would show in the bytes.
        TGisSymbols library = MakeLibrary(2);
        library.Items[1] =
            Symbol({MakeStroke(skOval, {{-30, -20}, {50, 40}}), MakeStroke(skPolyline, {{0, 100}, {90, 170}}),
                    MakeStroke(skRectangle, {{200, 300}, {260, 333}})});
        std::vector<int32_t> deleted;
        int32_t current = 1;
        TGisSelection selection = SelectAllStrokes(library.Items[1], 1);
        // The model refers to these local variables and does not copy them: Undo and Redo work
        // through it and the results are read from `library`. The variables therefore have to
        // outlive it.
        const TEditModel model{library, deleted, current, selection};
        // Taken before the command runs, since MakeEditStep finds the change by comparing this
        // state with the model afterwards.
        const TEditSnapshot before = CaptureEdit(model);
        const std::string bytesBefore = Bytes(library);
        command(library.Items[1], selection);
        const std::string bytesAfter = Bytes(library);
        // A command that changed nothing would make the undo check below pass without proving
        // anything.
        ASSERT_NE(bytesAfter, bytesBefore);
        std::optional<TEditStep> step = MakeEditStep(before, model);
        ASSERT_TRUE(step.has_value());
        TEditHistory history;
        history.Push(std::move(*step));
        ASSERT_NE(history.Undo(model), nullptr);
        EXPECT_EQ(Bytes(library), bytesBefore);
        // One Undo has emptied the history, so the command was a single step.
        EXPECT_FALSE(history.CanUndo());
        ASSERT_NE(history.Redo(model), nullptr);
        EXPECT_EQ(Bytes(library), bytesAfter);
    }
}

TEST(TransformFields, ReadTheDialogsTextsOrRefuseWithTheConversionError)
{
    // Empty texts mean no change: 0 for the move and the angle, but 100 for the percentages, where
    // 0 would shrink the selection to a point.
    const TTypedTransform empty = ReadTransformFields({});
    EXPECT_EQ(empty.DxMm, 0);
    EXPECT_EQ(empty.ScaleXPercent, 100);
    EXPECT_EQ(empty.ScaleYPercent, 100);
    EXPECT_EQ(empty.AngleDeg, 0);
    // Spaces around a number are dropped, and both a comma and a point serve as the decimal mark.
    // The fourth text is empty and gives 100, although the other scale is 50.
    const TTypedTransform typed = ReadTransformFields({" 1,5 ", "-2.25", "50", "", "-30"});
    EXPECT_EQ(typed.DxMm, 1.5);
    EXPECT_EQ(typed.DyMm, -2.25);
    EXPECT_EQ(typed.ScaleXPercent, 50);
    EXPECT_EQ(typed.ScaleYPercent, 100);
    EXPECT_EQ(typed.AngleDeg, -30);
    for (const char* bad : {"abc", "1,2,3", "12mm", "inf", "nan", "-"}) {
        SCOPED_TRACE(bad);
        // The bad text is put in the fourth field among good ones, and the error has to carry that
        // very text. "inf" and "nan" are refused too, although common number parsers accept them.
        try {
            ReadTransformFields({"0", "0", "100", QString::fromUtf8(bad), "0"});
            ADD_FAILURE() << "read";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Text, QString::fromUtf8(bad));
        }
    }
    // The two counts are rectangles, then ovals. A kind with a count of 0 is left out of the note,
    // and with both at 0 there is no note.
    EXPECT_TRUE(ConvertedShapesNote({}).isEmpty());
    EXPECT_EQ(ConvertedShapesNote({1, 2}),
              QString::fromUtf8("Превращено в многоугольники — прямоугольников: 1, овалов: 2."));
    EXPECT_EQ(ConvertedShapesNote({0, 1}), QString::fromUtf8("Превращено в многоугольники — овалов: 1."));
}

TEST(TransformFields, TheCommandAsksOnlyWhenATurnWouldFlattenAndSaysWhatItMade)
{
    // The answer has three values: true makes polygons, false turns the two corners and keeps the
    // kind, and no value cancels the command. Where no question is expected an answer is given all
    // the same, and `Asked` shows that it was not used.
    struct TCase {
        const char* Name;
        TTransformFieldTexts Texts;
        std::optional<bool> Answer;
        bool Asked, Applied;
        uint8_t Kind;
        QString Note;
    } cases[] = {
        {"a quarter turn", {"", "", "", "", "90"}, true, false, true, skRectangle, {}},
        {"30 degrees, yes",
         {"", "", "", "", "30"},
         true,
         true,
         true,
         skPolygon,
         QString::fromUtf8("Превращено в многоугольники — прямоугольников: 1.")},
        {"30 degrees, no", {"", "", "", "", "30"}, false, true, true, skRectangle, {}},
        {"30 degrees, dismissed", {"", "", "", "", "30"}, std::nullopt, true, false, skRectangle, {}},
        {"a move", {"1", "", "", "", ""}, true, false, true, skRectangle, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGisSymbol s = Symbol({MakeStroke(skRectangle, {{0, 0}, {1000, 1000}})});
        const std::vector<TPoint> before = s.Strokes[0].Points;
        bool asked = false;
        const TTransformRun run = RunTypedTransform(s, Items({0}), c.Texts, std::nullopt, [&](const QString& q) {
            asked = true;
            EXPECT_EQ(q, ShapeTurnQuestion());
            return c.Answer;
        });
        EXPECT_EQ(asked, c.Asked);
        EXPECT_EQ(run.Applied, c.Applied);
        EXPECT_EQ(run.Note, c.Note);
        EXPECT_EQ(s.Strokes[0].Kind, c.Kind);
        // The points tell whether anything was applied even when the shape looks the same: turned
        // by 90 degrees about its middle, the square has the corners (1000, 0) and (0, 1000).
        EXPECT_EQ(s.Strokes[0].Points != before, c.Applied);
    }
    // A text that is not a number changes nothing; nor does an empty selection.
    TGisSymbol s = Symbol({MakeStroke(skRectangle, {{0, 0}, {1000, 1000}})});
    // Stands for a user who must not be asked. It records a failure when called and still returns
    // an answer, so the test can go on.
    const auto never = [](const QString&) -> std::optional<bool> {
        ADD_FAILURE() << "asked";
        return true;
    };
    // The first text is a good number and the angle would need the question. Neither the move nor
    // the question may happen, so all texts have to be read before anything else is done.
    EXPECT_THROW(RunTypedTransform(s, Items({0}), {"1", "x", "", "", "30"}, std::nullopt, never), EConvertError);
    EXPECT_FALSE(RunTypedTransform(s, {}, {"1", "", "", "", ""}, std::nullopt, never).Applied);
    EXPECT_EQ(s.Strokes[0].Points, (TPoints{{0, 0}, {1000, 1000}}));
    // About a given pivot.
    EXPECT_TRUE(RunTypedTransform(s, Items({0}), {"", "", "50", "50", ""}, TTransformCentre{0, 0}, never).Applied);
    // Half size about (0, 0) keeps that corner. About the middle (500, 500) the result would be
    // (250, 250) and (750, 750), so the given pivot was used.
    EXPECT_EQ(s.Strokes[0].Points, (TPoints{{0, 0}, {500, 500}}));
}

}  // namespace
