// Comparing libraries: the pairing of signs, what is found changed in a
// pair, the command's exit codes and files, and the HTML page as a real
// browser shows it.
#include "tests/upkeep/UpkeepFixtures.h"

#include "tests/tools/GlbtoolRun.h"

#include "upkeep/DiffReports.h"
#include "upkeep/LibraryDiff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds a polyline with a fixed pen, so signs made with it differ only in their points unless a
// test says otherwise. The default colour matters as well: 0xFF0000 is the pure blue that the
// browser test looks for in its screenshot.
TGisStroke Line(std::vector<TPoint> points, int32_t pen = 20, int32_t colour = 0xFF0000)
{
    return Stroke(skPolyline, std::move(points), pen, colour);
}

// The old library: seven signs, each to be touched differently in NewSide.
TGisSymbols OldSide()
{
    // Each sign sits at its code minus one, and the expectations in the tests are written as such
    // positions: code 7 is index 6. No two signs share a drawing, so a match by drawing can have
    // one answer only.
    return Library({
        Sign(1, "same", {Line({{-100, 0}, {100, 0}})}),
        Sign(2, "renumbered", {Line({{0, -100}, {0, 100}})}),
        Sign(3, "moved", {Line({{-50, -50}, {50, 50}}), Line({{-50, 50}, {50, -50}})}),
        Sign(4, "restyled", {Stroke(skRectangle, {{-80, -80}, {80, 80}})}),
        Sign(5, "swap x", {Stroke(skOval, {{-60, -60}, {60, 60}})}),
        Sign(6, "swap y", {Stroke(skPolygon, {{-90, -90}, {90, -90}, {0, 90}})}),
        Sign(7, "gone", {Line({{-10, -10}, {10, 10}})}),
        Sign(8, "old name", {Line({{-120, 30}, {120, 30}}), Line({{-120, -30}, {120, -30}})}),
    });
}

// Renumbered 2 -> 20; sign 3's second stroke moved by (10, 0); sign 4's pen
// turned green and widened; signs 5 and 6 swapped their codes; 7 removed; 8
// renamed and renumbered (found by its drawing); one sign added.
TGisSymbols NewSide()
{
    // Starts from a copy of the old side, so whatever is not touched below stays equal. Until the
    // erase, s[i] is the sign with old code i + 1.
    TGisSymbols lib = OldSide();
    auto& s = lib.Items;
    s[1].Code = 20;
    for (TPoint& p : s[2].Strokes[1].Points)
        p.X += 10;
    // The points were changed in place, so the stored box has to be worked out again: its right
    // edge goes from 50 to 60. A box left stale would count as a difference of its own, as the "a
    // stale box" case below shows.
    UpdateStrokeBounds(s[2].Strokes[1]);
    s[3].Strokes[0].PenColor = 0x00FF00;
    s[3].Strokes[0].PenWidth = 40;
    // Only the codes change places; names and drawings stay. Code 5 exists on both sides but
    // belongs to different signs, so pairing by code alone would report two changed signs instead
    // of two renumbered ones.
    std::swap(s[4].Code, s[5].Code);
    // With both the name and the code replaced, the unchanged strokes are all that still links
    // this sign to its old self.
    SetName(s[7], "new name");
    s[7].Code = 80;
    // The erase comes after the edits by index because it shifts what follows: the renamed sign
    // moves from 7 to 6, and the sign added next lands at 7.
    s.erase(s.begin() + 6);
    s.push_back(Sign(9, "added", {Stroke(skOval, {{-30, -30}, {30, 30}})}));
    TGisSymbols out = Library({});
    AppendSymbols(out, s);
    return out;
}

// Finds the pair of an old sign by its position, not its code. The result is null when that sign
// has no pair, as for a removed one, and otherwise points into diff.Pairs, so it must not outlive
// the diff.
const TSignPair* PairOfOld(const TLibraryDiff& diff, int32_t oldIndex)
{
    for (const TSignPair& p : diff.Pairs)
        if (p.OldIndex == oldIndex)
            return &p;
    return nullptr;
}

// Runs the whole comparison on the two sides above and checks each pair by position, then looks
// inside the moved, the restyled and the renamed pair. Removed and Added hold positions too: 6 is
// the old sign with code 7, and 7 is the new sign with code 9.
TEST(LibraryDiff, FindsRenumberedMovedRestyledAddedAndRemovedSigns)
{
    const TGisSymbols a = OldSide();
    const TGisSymbols b = NewSide();
    const TLibraryDiff diff = DiffLibraries(a, b);
    EXPECT_FALSE(diff.Same());
    EXPECT_EQ(diff.Removed, std::vector<int32_t>{6});
    EXPECT_EQ(diff.Added, std::vector<int32_t>{7});
    ASSERT_EQ(diff.Pairs.size(), 7u);

    struct TCase {
        int32_t Old;
        int32_t New;
        TPairKind Kind;
        TPairedBy By;
    };
    // The three ways of pairing all occur. Old sign 1 has lost its code but kept its name, and old
    // sign 7 is found at new position 6 by its drawing. The swapped signs 4 and 5 show that a
    // matching name wins over a matching code.
    const TCase cases[] = {
        {0, 0, TPairKind::Equal, TPairedBy::Code},         {1, 1, TPairKind::Renumbered, TPairedBy::Name},
        {2, 2, TPairKind::Changed, TPairedBy::Code},       {3, 3, TPairKind::Changed, TPairedBy::Code},
        {4, 4, TPairKind::Renumbered, TPairedBy::Name},    {5, 5, TPairKind::Renumbered, TPairedBy::Name},
        {7, 6, TPairKind::Renumbered, TPairedBy::Drawing},
    };
    for (const TCase& c : cases) {
        const TSignPair* p = PairOfOld(diff, c.Old);
        ASSERT_NE(p, nullptr) << c.Old;
        EXPECT_EQ(p->NewIndex, c.New) << c.Old;
        EXPECT_EQ(p->Kind, c.Kind) << c.Old;
        EXPECT_EQ(p->By, c.By) << c.Old;
    }

    // The loop above has already ended the test if old sign 2, 3 or 7 had no pair, so the results
    // of PairOfOld are dereferenced here without another check.
    const TSignPair& moved = *PairOfOld(diff, 2);
    ASSERT_EQ(moved.Strokes.size(), 1u);
    EXPECT_EQ(moved.Strokes[0].Kind, TStrokeChangeKind::Moved);
    EXPECT_EQ(moved.Strokes[0].OldIndex, 1);
    EXPECT_TRUE(moved.Strokes[0].Shifted);
    EXPECT_EQ(moved.Strokes[0].Dx, 10);
    EXPECT_EQ(moved.Strokes[0].Dy, 0);
    // The pair carries the box of the whole sign on each side: the shift by 10 takes the right
    // edge from 50 to 60.
    EXPECT_EQ(moved.OldBox.MaxX, 50);
    EXPECT_EQ(moved.NewBox.MaxX, 60);

    const TSignPair& restyled = *PairOfOld(diff, 3);
    ASSERT_EQ(restyled.Strokes.size(), 1u);
    EXPECT_EQ(restyled.Strokes[0].Kind, TStrokeChangeKind::Restyled);
    ASSERT_EQ(restyled.Strokes[0].Fields.size(), 2u);
    EXPECT_EQ(restyled.Strokes[0].Fields[0].Field, "penColor");
    // Field values are compared as decimal text, so 0xFF0000 is expected as "16711680" and
    // 0x00FF00 as "65280".
    EXPECT_EQ(restyled.Strokes[0].Fields[0].Old, QString::number(0xFF0000));
    EXPECT_EQ(restyled.Strokes[0].Fields[0].New, QString::number(0x00FF00));
    EXPECT_EQ(restyled.Strokes[0].Fields[1].Field, "penWidth");

    const TSignPair& renamed = *PairOfOld(diff, 7);
    // A new name does not turn the pair into a changed one: it stays renumbered, and the name is
    // listed among its attributes ahead of the code.
    ASSERT_EQ(renamed.Attributes.size(), 2u);
    EXPECT_EQ(renamed.Attributes[0].Field, "name");
    EXPECT_EQ(renamed.Attributes[0].New, "new name");
    EXPECT_EQ(renamed.Attributes[1].Field, "code");
}

// Calls CompareSigns directly on a base sign and an edited copy, without any pairing of libraries.
// Each case lists the stroke changes expected in order, and an empty list also means that the pair
// must come out as equal.
TEST(LibraryDiff, StrokeChangesOfOneSign)
{
    const TGisSymbol base = Sign(1, "s", {Line({{0, 0}, {10, 0}}), Line({{0, 5}, {10, 5}}), Line({{0, 9}, {9, 9}})});
    struct TCase {
        const char* What;
        std::function<void(TGisSymbol&)> Edit;
        std::vector<TStrokeChangeKind> Kinds;
    };
    const std::vector<TCase> cases = {
        {"nothing", [](TGisSymbol&) {}, {}},
        {"a stroke added",
         [](TGisSymbol& s) {
             AppendStroke(s, Line({{5, 5}, {6, 6}}));
         },
         {TStrokeChangeKind::Added}},
        {"a stroke removed", [](TGisSymbol& s) { ResizeStrokes(s, 2); }, {TStrokeChangeKind::Removed}},
        {"a point dragged", [](TGisSymbol& s) { s.Strokes[2].Points[1].X = 30; }, {TStrokeChangeKind::Moved}},
        {"a fill style", [](TGisSymbol& s) { s.Strokes[0].BrushStyle = 6; }, {TStrokeChangeKind::Restyled}},
        {"a stroke moved and widened",
         [](TGisSymbol& s) {
             // Both the geometry and the pen of one stroke change here, yet a single entry is
             // expected: Moved takes precedence over Restyled.
             s.Strokes[1].Points[0].Y = 6;
             s.Strokes[1].PenWidth = 30;
         },
         {TStrokeChangeKind::Moved}},
        {"a stale box", [](TGisSymbol& s) { s.Strokes[1].MaxX = 99; }, {TStrokeChangeKind::Restyled}},
    };
    for (const TCase& c : cases) {
        // Every case edits a fresh copy, so the changes do not pile up from one case to the next.
        TGisSymbol changed = base;
        c.Edit(changed);
        TSignPair pair;
        CompareSigns(base, changed, pair);
        std::vector<TStrokeChangeKind> kinds;
        for (const TStrokeChange& s : pair.Strokes)
            kinds.push_back(s.Kind);
        EXPECT_EQ(kinds, c.Kinds) << c.What;
        EXPECT_EQ(pair.Kind, c.Kinds.empty() ? TPairKind::Equal : TPairKind::Changed) << c.What;
    }
    // Strokes all there but drawn in another order: a change of the sign.
    TGisSymbol reordered = base;
    // The strokes are matched by content, so each finds its twin and none is listed. An empty
    // stroke list is therefore no proof of equality; the kind of the pair has to be read.
    std::swap(reordered.Strokes[0], reordered.Strokes[2]);
    TSignPair pair;
    CompareSigns(base, reordered, pair);
    EXPECT_TRUE(pair.Strokes.empty());
    EXPECT_EQ(pair.Kind, TPairKind::Changed);
}

TEST(LibraryDiff, NamelessSignsShiftedByAnInsertionAreFoundByDrawing)
{
    // A sign inserted at code 2 pushes the nameless signs 2 and 3 to 3 and 4:
    // found as renumbered, not as code 2 and 3 changed beyond recognition.
    const TGisSymbols a = Library({Sign(1, "", {Line({{0, 0}, {1, 1}})}), Sign(2, "", {Line({{0, 0}, {2, 2}})}),
                                   Sign(3, "", {Line({{0, 0}, {3, 3}})})});
    // The inserted sign goes to (9, 9), a drawing the old library does not have, while (2, 2) and
    // (3, 3) each move one code up. With empty names there is nothing but the drawing to recognise
    // them by.
    const TGisSymbols b = Library({Sign(1, "", {Line({{0, 0}, {1, 1}})}), Sign(2, "", {Line({{0, 0}, {9, 9}})}),
                                   Sign(3, "", {Line({{0, 0}, {2, 2}})}), Sign(4, "", {Line({{0, 0}, {3, 3}})})});
    const TLibraryDiff diff = DiffLibraries(a, b);
    // Position 1 is the inserted sign. The other three all have a partner: one equal and two
    // renumbered.
    EXPECT_EQ(diff.Added, std::vector<int32_t>{1});
    EXPECT_TRUE(diff.Removed.empty());
    EXPECT_EQ(diff.Count(TPairKind::Renumbered), 2);
    EXPECT_EQ(diff.Count(TPairKind::Equal), 1);
}

// Compares a library with itself when a code cannot tell its signs apart. The drawings differ, so
// pairing the first sign with the second would show up as a difference.
TEST(LibraryDiff, DuplicateCodesPairInLibraryOrder)
{
    const TGisSymbols a = Library({Sign(5, "", {Line({{0, 0}, {1, 1}})}), Sign(5, "", {Line({{0, 0}, {2, 2}})})});
    const TLibraryDiff diff = DiffLibraries(a, a);
    EXPECT_TRUE(diff.Same());
    ASSERT_EQ(diff.Pairs.size(), 2u);
    EXPECT_EQ(diff.Pairs[1].NewIndex, 1);
}

// Writes the mapping and parses it back, so the writer and the parser are held to the same format,
// and then feeds the parser two bad inputs.
TEST(RenumberingCsv, ReadsWhatDiffWritesAndRefusesBadLines)
{
    const TGisSymbols a = OldSide();
    const TGisSymbols b = NewSide();
    const TLibraryDiff diff = DiffLibraries(a, b);
    const QByteArray csv = RenumberingCsv(diff, {&a, &b, "a", "b"});
    // Only renumbered pairs get a row. Signs 3 and 4 are changed but keep their codes, so they are
    // left out, as are the removed 7 and the added 9.
    EXPECT_EQ(csv, "old_code,new_code\n2,20\n5,6\n6,5\n8,80\n");
    std::map<int32_t, int32_t> mapping;
    QString error;
    ASSERT_TRUE(ParseRenumberingCsv(csv, mapping, error)) << error.toStdString();
    EXPECT_EQ(mapping, (std::map<int32_t, int32_t>{{2, 20}, {5, 6}, {6, 5}, {8, 80}}));
    EXPECT_FALSE(ParseRenumberingCsv("1,2\nx,3\n", mapping, error));
    EXPECT_TRUE(error.startsWith("line 2")) << error.toStdString();
    // An old code may appear once only, since a second row would leave it open which new code
    // applies.
    EXPECT_FALSE(ParseRenumberingCsv("1,2\n1,3\n", mapping, error));
    EXPECT_TRUE(error.contains("twice")) << error.toStdString();
}

// Gives each test a temporary folder of its own with both sides saved as files. A fatal failure in
// SetUp keeps the test body from running, so the tests may count on old.glb and new.glb being
// there.
class DiffCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Save(Path("old.glb"), OldSide());
        Save(Path("new.glb"), NewSide());
    }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir Dir;
};

// The codes follow the diff utility: 0 for no difference, 1 for differences, 2 for trouble. A
// script can thus tell a changed library from a failed run.
TEST_F(DiffCommand, ExitCodesAreThoseOfDiff)
{
    const TRun same = Glbtool({"diff", Path("old.glb"), Path("old.glb")});
    EXPECT_EQ(same.Code, 0) << same.Err.toStdString();
    EXPECT_TRUE(same.Out.contains("added 0, removed 0, renumbered 0, changed 0, unchanged 8"))
        << same.Out.toStdString();

    const TRun differ = Glbtool({"diff", Path("old.glb"), Path("new.glb")});
    EXPECT_EQ(differ.Code, 1) << differ.Err.toStdString();
    // Renumbered are the old codes 2, 5, 6 and 8, changed are 3 and 4, and only sign 1 is left
    // unchanged.
    EXPECT_TRUE(differ.Out.contains("added 1, removed 1, renumbered 4, changed 2, unchanged 1"))
        << differ.Out.toStdString();
    EXPECT_TRUE(differ.Out.contains("stroke 1 moved by (10, 0)")) << differ.Out.toStdString();
    EXPECT_TRUE(differ.Out.contains("renumbered sign 1 (code 2 \"renumbered\") -> code 20"))
        << differ.Out.toStdString();

    QFile::copy(Path("old.glb"), Path("cut.glb"));
    QFile cut(Path("cut.glb"));
    // Forty bytes are too few for the library, so the file exists and opens but cannot be read in
    // full. The loop then covers this, a missing file, a missing argument and an unknown option.
    ASSERT_TRUE(cut.resize(40));
    for (const QStringList& args :
         {QStringList{"diff", Path("old.glb"), Path("cut.glb")}, QStringList{"diff", Path("old.glb"), Path("none.glb")},
          QStringList{"diff", Path("old.glb")}, QStringList{"diff", "--bogus", "a", "b"}}) {
        const TRun r = Glbtool(args);
        EXPECT_EQ(r.Code, 2) << args.join(' ').toStdString();
        // One newline means one line of explanation, without a usage text after it.
        EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.toStdString();
    }
}

TEST_F(DiffCommand, JsonAndMappingFiles)
{
    const TRun r =
        Glbtool({"diff", "--json", Path("d.json"), "--mapping", Path("m.csv"), Path("old.glb"), Path("new.glb")});
    // Exit code 1 is the success case here, because the two files do differ.
    ASSERT_EQ(r.Code, 1) << r.Err.toStdString();
    const QByteArray json = Read(Path("d.json"));
    EXPECT_TRUE(json.contains("\"renumbered\": 4")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"pairedBy\": \"drawing\"")) << json.toStdString();
    EXPECT_EQ(Read(Path("m.csv")), "old_code,new_code\n2,20\n5,6\n6,5\n8,80\n");

    // The mapping undoes the renumbering: applied to the old library, only
    // the real changes are left (the renamed sign keeps its new code).
    const TRun edit = Glbtool({"edit", "--renumber", Path("m.csv"), Path("old.glb"), Path("renumbered.glb")});
    ASSERT_EQ(edit.Code, 0) << edit.Err.toStdString();
    const TRun again = Glbtool({"diff", Path("renumbered.glb"), Path("new.glb")});
    // Signs 2, 5 and 6 now match in full and join sign 1 as unchanged. Sign 8 has its new code 80
    // but still its old name, so it moves from renumbered to changed, beside 3 and 4. The swap of
    // 5 and 6 works only if both rows are applied at once.
    EXPECT_TRUE(again.Out.contains("added 1, removed 1, renumbered 0, changed 3, unchanged 4"))
        << again.Out.toStdString();
}

// Chromium's own words about its sandbox and GPU go to stderr; the page's
// DOM to stdout.
TRun Chromium(const QStringList& args, const QString& profile)
{
    // The profile folder is passed in by the test and lies in its temporary folder, so a run does
    // not touch the profile of the user.
    QStringList all = {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                       "--user-data-dir=" + profile};
    all << args;
    return RunProgram("/usr/bin/chromium", all);
}

// Checks the page twice: first the elements in the DOM the browser has built from it, then the
// pixels of a screenshot, since an image element may be present and still show nothing.
TEST_F(DiffCommand, HtmlPageShowsEverySignInABrowser)
{
    if (!QFileInfo::exists("/usr/bin/chromium"))
        GTEST_SKIP() << "chromium is not installed";
    const TRun r = Glbtool({"diff", "--html", Path("d.html"), Path("old.glb"), Path("new.glb")});
    ASSERT_EQ(r.Code, 1) << r.Err.toStdString();
    const QByteArray page = Read(Path("d.html"));
    // Self-contained: nothing is fetched from anywhere.
    EXPECT_FALSE(page.contains("http://") && page.contains("src=\"http")) << "external resource";
    // The lookahead matches any src that does not begin with "data:", so one picture linked from
    // elsewhere is enough to fail.
    EXPECT_FALSE(QRegularExpression(R"re(src="(?!data:))re").match(QString::fromUtf8(page)).hasMatch());

    const QString url = QUrl::fromLocalFile(Path("d.html")).toString();
    const TRun dom = Chromium({"--dump-dom", url}, Path("profile"));
    ASSERT_EQ(dom.Code, 0) << dom.Err.toStdString();
    const QString html = dom.Out;
    const auto count = [&](const QString& pattern) { return int(html.count(QRegularExpression(pattern))); };
    EXPECT_EQ(count(R"re(<section id="(added|removed|renumbered|changed)")re"), 4);
    EXPECT_EQ(count(R"re(data-kind="added")re"), 1);
    EXPECT_EQ(count(R"re(data-kind="removed")re"), 1);
    EXPECT_EQ(count(R"re(data-kind="renumbered")re"), 4);
    EXPECT_EQ(count(R"re(data-kind="changed")re"), 2);
    // Two pictures per pair, one for an added or removed sign.
    EXPECT_EQ(count(R"re(<img [^>]*src="data:image/svg\+xml;base64,)re"), 2 * 6 + 2);
    // The moved stroke marked on both sides, the restyled one too.
    EXPECT_GE(count(R"re(<rect class="mark")re"), 4);
    EXPECT_TRUE(html.contains("renumbered 4")) << "counts at the top";
    EXPECT_TRUE(html.contains("penColor: ") || html.contains("penColor ")) << "restyle named beside the picture";

    const QString shot = Path("d.png");
    // The screenshot shows no more than the window, hence the great height: pictures further down
    // would not be counted.
    const TRun screenshot = Chromium({"--screenshot=" + shot, "--window-size=1000,2600", url}, Path("profile"));
    ASSERT_EQ(screenshot.Code, 0) << screenshot.Err.toStdString();
    QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // The signs are drawn in pure blue (0xFF0000 as BGR), which nothing else
    // on the page uses: the pictures are there when there is plenty of it.
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits leave room for the blended pixels at the edges of a line, which are not
            // pure blue.
            blue += c.blue() > 180 && c.red() < 90 && c.green() < 90;
        }
    EXPECT_GT(blue, 2000) << "blue pixels of the pictures";
}

}  // namespace
