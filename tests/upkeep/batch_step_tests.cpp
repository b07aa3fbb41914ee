// Batch edits on the signs chosen in the list are one step of the history:
// one undo takes the whole edit back, one redo brings it again.
#include "tests/upkeep/UpkeepFixtures.h"

#include "editor/editing/BatchEditStep.h"

#include <gtest/gtest.h>

namespace {

// Tests the edit below the window: the edit changes the model's library in place and returns a
// step, which the test pushes on a history to undo and redo. Libraries are compared sign by sign
// as bytes, so a change outside the edited fields shows too. A refused edit must leave the signs
// as they were, and one that changes nothing succeeds without a step.
std::vector<QByteArray> Bytes(const TGisSymbols& library)
{
    // Each sign's record and strokes as bytes, to compare whole libraries.
    std::vector<QByteArray> out;
    for (const TGisSymbol& s : library.Items) {
        // Only the record base is copied. The whole object also holds the stroke vector, whose
        // pointers differ between equal signs.
        QByteArray b(reinterpret_cast<const char*>(static_cast<const TGisSymbolRecord*>(&s)), sizeof(TGisSymbolRecord));
        for (const TGisStroke& k : s.Strokes) {
            b.append(reinterpret_cast<const char*>(static_cast<const TGisStrokeRecord*>(&k)), sizeof(TGisStrokeRecord));
            b.append(reinterpret_cast<const char*>(k.Points.data()), qsizetype(k.Points.size() * sizeof(TPoint)));
        }
        out.push_back(b);
    }
    return out;
}

// Model is declared last because it is built from the members above it. Edits made through it show
// in Library, so the struct must stay alive as long as Model is used.
struct TWindowModel {
    // The leading :: names the fixture function; without it the name would mean this member.
    TGisSymbols Library = ::Library({Sign(1, "a", {Stroke(skPolyline, {{0, 0}, {10, 3}})}),
                                     Sign(2, "b", {Stroke(skOval, {{-5, -5}, {5, 5}})}),
                                     Sign(3, "c", {Stroke(skPolygon, {{0, 0}, {8, 0}, {0, 8}})})});
    std::vector<int32_t> Deleted{1};
    int32_t Current = 2;
    TGisSelection Selection;
    TEditModel Model{Library, Deleted, Current, Selection};
};

TEST(BatchEditStep, OneUndoTakesBackTheWholeEditOfTheChosenSigns)
{
    TWindowModel w;
    const std::vector<QByteArray> original = Bytes(w.Library);
    TBatchEdits edits;
    edits.Scale = TScale{2, 1};
    edits.SetGroup = 9;
    // Index 2 is given twice and 7 is past the three signs, so two signs count as chosen: 0 and 2.
    TBatchEditOutcome outcome = ApplyBatchEditsStep(w.Model, {2, 0, 2, 7}, edits, "масштаб");
    ASSERT_TRUE(outcome.Ok) << outcome.Error.toStdString();
    // Has to stop the test on failure, since the step is dereferenced below.
    ASSERT_TRUE(outcome.Step);
    EXPECT_EQ(outcome.Report.Chosen, 2);
    EXPECT_EQ(w.Library.Items[0].Strokes[0].Points[1], (TPoint{20, 6}));
    EXPECT_EQ(w.Library.Items[2].Group, 9);
    EXPECT_EQ(w.Library.Items[1].Group, 0) << "not chosen";
    const std::vector<QByteArray> edited = Bytes(w.Library);

    TEditHistory history;
    history.Push(*outcome.Step);
    EXPECT_EQ(history.Count(), 1u);
    EXPECT_EQ(history.UndoLabel(), "масштаб");
    ASSERT_TRUE(history.Undo(w.Model));
    EXPECT_EQ(Bytes(w.Library), original);
    EXPECT_EQ(w.Deleted, std::vector<int32_t>{1});
    ASSERT_TRUE(history.Redo(w.Model));
    EXPECT_EQ(Bytes(w.Library), edited);
}

TEST(BatchEditStep, ARefusedOrEmptyEditMakesNoStep)
{
    TWindowModel w;
    // Tripled, this would be 6000000000, past the 2147483647 a 32-bit integer holds. Sign 0 could
    // be scaled, but it must stay unchanged as well: the edit applies to all chosen signs or to
    // none.
    w.Library.Items[2].Strokes[0].Points[1].X = 2000000000;
    const std::vector<QByteArray> original = Bytes(w.Library);
    TBatchEdits scale;
    scale.Scale = TScale{3, 1};
    const TBatchEditOutcome refused = ApplyBatchEditsStep(w.Model, {0, 2}, scale, "масштаб");
    EXPECT_FALSE(refused.Ok);
    EXPECT_TRUE(refused.Error.contains("sign 2")) << refused.Error.toStdString();
    EXPECT_FALSE(refused.Step);
    EXPECT_EQ(Bytes(w.Library), original);

    TBatchEdits recolour;
    // The strokes here all have the fixture's default colour, 0xFF0000, so no sign changes.
    recolour.Recolour = {{0x123456, 0}};  // a colour no stroke has
    const TBatchEditOutcome nothing = ApplyBatchEditsStep(w.Model, {0, 1, 2}, recolour, "цвет");
    EXPECT_TRUE(nothing.Ok);
    EXPECT_FALSE(nothing.Step);
}

}  // namespace
