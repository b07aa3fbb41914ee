// The history over the model: each kind of edit, recorded as a step, undone
// and redone, gives back exactly the models on either side; the history's
// bounds drop the oldest steps.
#include "editor/editing/EditHistory.h"
#include "tests/editor/LibraryFixtures.h"
#include "editor/editing/ObjectCommands.h"
#include "library/SymbolCommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The library as its file would hold it, plus the in-memory count.
std::string LibraryBytes(const TGisSymbols& lib)
{
    // The casts to the record bases limit the raw copies to the record structs. The vectors are
    // written out by content, because their own bytes hold heap addresses that may differ between
    // equal libraries.
    std::string out(reinterpret_cast<const char*>(static_cast<const TGisSymbolsHeader*>(&lib)),
                    sizeof(TGisSymbolsHeader));
    // The item count is written apart from the header, so a step that restores one but not the
    // other makes the strings differ.
    out += std::to_string(lib.Items.size()) + "|";
    for (const TGisSymbol& s : lib.Items) {
        out.append(reinterpret_cast<const char*>(static_cast<const TGisSymbolRecord*>(&s)), sizeof(TGisSymbolRecord));
        for (const TGisStroke& k : s.Strokes) {
            out.append(reinterpret_cast<const char*>(static_cast<const TGisStrokeRecord*>(&k)),
                       sizeof(TGisStrokeRecord));
            out.append(reinterpret_cast<const char*>(k.Points.data()), k.Points.size() * sizeof(TPoint));
        }
    }
    return out;
}

// The parts an edit can touch, owned by the test. Symbol 2 starts out marked as deleted, so the
// cases can both set a mark (on 0) and take one away (on 2).
struct TState {
    TGisSymbols Library = MakeLibrary(3);
    std::vector<int32_t> Deleted{2};
    int32_t Current = 0;
    TGisSelection Selection;
    // Undo and redo work through this model and are expected to change the state itself, so a new
    // one can be built for each call.
    TEditModel Model() { return TEditModel{Library, Deleted, Current, Selection}; }
};

// One edit applied in place to a state from StartState. It has to change something, or the test
// stops where it expects a step.
struct TEditCase {
    const char* Name;
    std::function<void(TState&)> Edit;
};

// The tests tell selected strokes apart by symbol and stroke index alone; the other fields stay
// fixed.
TGisSelectItem Item(int32_t symbol, int32_t stroke)
{
    return TGisSelectItem{symbol, stroke, -1, 0, 0, 0, 0};
}

// Each edit must keep to what the snapshot covers: the current symbol, the selected ones, newly
// appended symbols and the deletion marks. A change to another existing symbol would not be
// recorded.
const TEditCase kEdits[] = {
    {"nudge every stroke", [](TState& s) { NudgeStrokes(s.Library.Items[0], s.Selection, 10, -10); }},
    {"one stroke's pen", [](TState& s) { s.Library.Items[0].Strokes[1].PenColor = 0x123456; }},
    {"delete a stroke", [](TState& s) { s.Selection = DeleteStrokes(s.Library.Items[0], {Item(0, 0)}); }},
    {"bring to front", [](TState& s) { s.Selection = BringStrokesToFront(s.Library.Items[0], {Item(0, 0)}); }},
    {"paste",
     [](TState& s) {
         // The returned selection replaces the old one, so undo has to bring back the selection as
         // well as the strokes.
         s.Selection = PasteStrokes(s.Library.Items[0], 0, {MakeStroke(skPolyline, {{1, 2}, {3, 4}})});
     }},
    {"mirror", [](TState& s) { MirrorStroke(s.Library.Items[0].Strokes[1], TMirrorAxis::Horizontal); }},
    {"symbol panel",
     [](TState& s) {
         // Three fields change together and have to come back with a single undo.
         StoreSymbolName(s.Library.Items[0], "Болото");
         s.Library.Items[0].Code = 777;
         s.Library.Items[0].ScaleTo = 5000;
     }},
    {"new symbol", [](TState& s) { AddSymbol(s.Library, 2); }},
    {"mark", [](TState& s) { ToggleDeletionMark(s.Deleted, 0); }},
    {"unmark",
     [](TState& s) {
         // The current symbol moves from 0 to 2 within the edit, so this case also checks that
         // undo returns it to 0.
         s.Current = 2;
         ToggleDeletionMark(s.Deleted, 2);
     }},
};

// Symbol 0 gets a second stroke and both are selected, so that edits of one stroke and of several
// can be told apart.
TState StartState()
{
    TState s;
    s.Library.Items[0].Strokes.push_back(MakeStroke(skPolygon, {{0, 0}, {40, 0}, {20, 30}}));
    // The record's count is separate from the vector and push_back does not update it.
    s.Library.Items[0].StrokeCount = 2;
    s.Selection = {Item(0, 0), Item(0, 1)};
    return s;
}

}  // namespace

TEST(EditHistoryModel, EveryKindOfStepUndoesAndRedoesToTheExactModels)
{
    for (const TEditCase& c : kEdits) {
        SCOPED_TRACE(c.Name);
        TState s = StartState();
        // The snapshot has to be taken before the edit, since MakeEditStep finds the step by
        // comparing it with the model afterwards.
        const TEditSnapshot snapshot = CaptureEdit(s.Model());
        const std::string before = LibraryBytes(s.Library);
        const std::vector<int32_t> marksBefore = s.Deleted;
        const int32_t currentBefore = s.Current;
        const std::size_t selectionBefore = s.Selection.size();
        c.Edit(s);
        const std::string after = LibraryBytes(s.Library);
        const std::vector<int32_t> marksAfter = s.Deleted;
        const std::size_t selectionAfter = s.Selection.size();
        std::optional<TEditStep> step = MakeEditStep(snapshot, s.Model());
        ASSERT_TRUE(step.has_value());

        TEditHistory history;
        history.Push(std::move(*step));
        // The second round shows that a step survives being undone and redone, and does not use up
        // the data it needs to go back again.
        for (int round = 0; round < 2; ++round) {
            ASSERT_NE(history.Undo(s.Model()), nullptr);
            EXPECT_EQ(LibraryBytes(s.Library), before);
            // The "new symbol" case changes the number of items, and the header's count has to
            // follow it back.
            EXPECT_EQ(s.Library.Count, int32_t(s.Library.Items.size()));
            EXPECT_EQ(s.Deleted, marksBefore);
            EXPECT_EQ(s.Current, currentBefore);
            EXPECT_EQ(s.Selection.size(), selectionBefore);
            EXPECT_FALSE(history.CanUndo());
            ASSERT_NE(history.Redo(s.Model()), nullptr);
            EXPECT_EQ(LibraryBytes(s.Library), after);
            EXPECT_EQ(s.Deleted, marksAfter);
            EXPECT_EQ(s.Selection.size(), selectionAfter);
            EXPECT_FALSE(history.CanRedo());
        }
    }
}

TEST(EditHistoryModel, AnEditThatChangesNothingMakesNoStep)
{
    TState s = StartState();
    const TEditSnapshot snapshot = CaptureEdit(s.Model());
    s.Selection = {Item(0, 1)};  // selecting is no edit
    // A nudge by zero runs the editing code but leaves every coordinate as it was.
    NudgeStrokes(s.Library.Items[0], {Item(0, 0)}, 0, 0);
    EXPECT_FALSE(MakeEditStep(snapshot, s.Model()).has_value());
}

TEST(EditHistoryModel, AStepKeepsOnlyTheStrokesThatChanged)
{
    TState s;
    std::vector<TGisStroke> strokes(2000, MakeStroke(skPolyline, {{0, 0}, {10, 10}, {20, 0}}));
    s.Library.Items[0] = MakeSymbol("big", 400, 400, 1, strokes);
    // Nothing is selected here, so symbol 0 is captured only because it is the current one.
    const TEditSnapshot snapshot = CaptureEdit(s.Model());
    s.Library.Items[0].Strokes[1500].Points[1] = {11, 11};
    const std::optional<TEditStep> step = MakeEditStep(snapshot, s.Model());
    ASSERT_TRUE(step.has_value());
    ASSERT_EQ(step->Changes.size(), 1u);
    EXPECT_EQ(step->Changes[0].StrokeIndices, (std::vector<int32_t>{1500}));
    // The symbol's 6000 points alone would take more than this, so a step holding the whole symbol
    // would fail.
    EXPECT_LT(step->Bytes, 1024u);
}

TEST(EditHistoryModel, UndoneStepsGoWhenANewEditIsMadeAndTheStacksWalkBackAndForth)
{
    TState s = StartState();
    TEditHistory history;
    // models[i] is the library after i nudges, so the undo loop below expects models[2], models[1]
    // and models[0] in turn.
    std::vector<std::string> models{LibraryBytes(s.Library)};
    for (int i = 0; i < 3; ++i) {
        const TEditSnapshot snapshot = CaptureEdit(s.Model());
        NudgeStrokes(s.Library.Items[0], s.Selection, 5, 0);
        history.Push(*MakeEditStep(snapshot, s.Model()));
        models.push_back(LibraryBytes(s.Library));
    }
    for (int i = 2; i >= 0; --i) {
        history.Undo(s.Model());
        EXPECT_EQ(LibraryBytes(s.Library), models[std::size_t(i)]);
    }
    EXPECT_EQ(history.Undo(s.Model()), nullptr);
    // One nudge is now done and two are still waiting to be redone.
    history.Redo(s.Model());
    EXPECT_EQ(LibraryBytes(s.Library), models[1]);

    const TEditSnapshot snapshot = CaptureEdit(s.Model());
    s.Library.Items[1].Code = 999;  // not in the snapshot: the selection names symbol 0
    s.Current = 1;
    // Moving the current symbol from 0 to 1 is not enough to make a step either.
    EXPECT_FALSE(MakeEditStep(snapshot, s.Model()).has_value());
    // Symbol 1 is current by now, so this snapshot covers it and the next change is recorded.
    const TEditSnapshot second = CaptureEdit(s.Model());
    s.Library.Items[1].Code = 998;
    history.Push(*MakeEditStep(second, s.Model()));
    EXPECT_FALSE(history.CanRedo());
    // The redone nudge and the new code remain; the two undone nudges are gone.
    EXPECT_EQ(history.Count(), 2u);
}

TEST(EditHistoryModel, TheBoundsDropTheOldestSteps)
{
    TState s = StartState();
    // All the histories below share this state. Each nudge moves the strokes by 1, so there is
    // always a step to dereference.
    auto pushNudge = [&](TEditHistory& history) {
        const TEditSnapshot snapshot = CaptureEdit(s.Model());
        NudgeStrokes(s.Library.Items[0], s.Selection, 1, 0);
        history.Push(*MakeEditStep(snapshot, s.Model()));
    };

    TEditHistory byCount;
    // The byte limit is set far out of reach, so that only the count drops steps.
    byCount.SetLimits(5, std::size_t(1) << 30);
    // Twelve nudges take the polygon's first X from 0 to 12, and the five undos that remain
    // possible bring it back to 7.
    for (int i = 0; i < 12; ++i)
        pushNudge(byCount);
    EXPECT_EQ(byCount.Count(), 5u);
    int undone = 0;
    while (byCount.Undo(s.Model()))
        ++undone;
    EXPECT_EQ(undone, 5);
    // The five newest steps were undone: the strokes stand where the seventh
    // nudge left them.
    EXPECT_EQ(s.Library.Items[0].Strokes[1].Points[0].X, 7);

    TEditHistory byBytes;
    pushNudge(byBytes);
    // The size of a step is measured, not assumed. A budget of three and a half steps then holds
    // three, and a fourth goes over it.
    const std::size_t one = byBytes.Bytes();
    byBytes.Clear();
    byBytes.SetLimits(1000, one * 3 + one / 2);
    for (int i = 0; i < 10; ++i)
        pushNudge(byBytes);
    EXPECT_EQ(byBytes.Count(), 3u);
    EXPECT_LE(byBytes.Bytes(), one * 3 + one / 2);

    // The newest step stays even when it alone is over the budget.
    TEditHistory tiny;
    tiny.SetLimits(1000, 1);
    pushNudge(tiny);
    pushNudge(tiny);
    // Both steps are over the one-byte budget: the second push drops the first and keeps itself.
    EXPECT_EQ(tiny.Count(), 1u);
    EXPECT_TRUE(tiny.CanUndo());
}

TEST(EditHistoryModel, StepsWithOneMergeKeyBecomeOneUnlessSomethingCameBetween)
{
    TState s = StartState();
    const std::string start = LibraryBytes(s.Library);
    TEditHistory history;
    auto push = [&](const QString& key, const std::function<void()>& edit) {
        const TEditSnapshot snapshot = CaptureEdit(s.Model());
        edit();
        TEditStep step = *MakeEditStep(snapshot, s.Model());
        // The key has to be set before Push, which decides there whether the step joins the
        // previous one.
        step.MergeKey = key;
        history.Push(std::move(step));
    };
    const QString nudge = QStringLiteral("nudge 0:0 0:1");
    // The second nudge moves only one stroke: the merged step holds both.
    push(nudge, [&] { NudgeStrokes(s.Library.Items[0], s.Selection, 10, 0); });
    push(nudge, [&] { NudgeStrokes(s.Library.Items[0], {Item(0, 1)}, 0, 5); });
    push(nudge, [&] { NudgeStrokes(s.Library.Items[0], s.Selection, 10, 0); });
    // The merged step moves stroke 0 by (20, 0) and stroke 1 by (20, 5), and a single undo takes
    // back all of it.
    EXPECT_EQ(history.Count(), 1u);
    const std::string nudged = LibraryBytes(s.Library);
    history.Undo(s.Model());
    EXPECT_EQ(LibraryBytes(s.Library), start);
    history.Redo(s.Model());
    EXPECT_EQ(LibraryBytes(s.Library), nudged);

    // Another kind of step between, or a step that adds strokes, does not merge.
    push(QString(), [&] { s.Library.Items[0].Code = 5; });
    // The key matches the merged nudges, but the code change lies between, which leaves three
    // steps.
    push(nudge, [&] { NudgeStrokes(s.Library.Items[0], s.Selection, 1, 0); });
    EXPECT_EQ(history.Count(), 3u);
    push(nudge, [&] { PasteStrokes(s.Library.Items[0], 0, {MakeStroke(skPolyline, {{1, 2}, {3, 4}})}); });
    EXPECT_EQ(history.Count(), 4u);
    // Nor one pushed after an undo.
    history.Undo(s.Model());
    // The undo took the paste off, so the newest step is again a nudge with this key. Merging
    // would leave the count at 3; a separate step makes it 4.
    push(nudge, [&] { NudgeStrokes(s.Library.Items[0], s.Selection, 1, 0); });
    EXPECT_EQ(history.Count(), 4u);
    EXPECT_FALSE(history.CanRedo());
}

TEST(EditHistoryModel, ChangesOutsideTheCapturedSymbolsAreFound)
{
    TState s = StartState();  // captures symbol 0: current and selected
    // A full copy from before the edits is needed, because the snapshot holds nothing of symbols 1
    // and 2 to compare with.
    const std::vector<TGisSymbol> whole = s.Library.Items;
    const TEditSnapshot snapshot = CaptureEdit(s.Model());
    s.Library.Items[0].Code = 1;
    EXPECT_TRUE(ChangesOutsideScope(snapshot, whole, s.Library).empty());
    AddSymbol(s.Library, 2);  // appended symbols are part of the step
    EXPECT_TRUE(ChangesOutsideScope(snapshot, whole, s.Library).empty());
    s.Library.Items[2].Strokes[0].Points[0].X += 1;
    s.Library.Items[1].Height = 9;
    // The indices come in ascending order although symbol 2 was changed first. Symbol 0 is in the
    // snapshot and the appended symbol is new, so neither is listed.
    EXPECT_EQ(ChangesOutsideScope(snapshot, whole, s.Library), (std::vector<int32_t>{1, 2}));
}
