// The checks of a library: each rule against a small sign that breaks it and
// one that does not, the rules file and its refusals, and the command.
#include "tests/upkeep/UpkeepFixtures.h"

#include "tests/tools/GlbtoolRun.h"

#include "upkeep/CheckRules.h"
#include "upkeep/LibraryChecks.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Tests the checks at three levels: the rules on signs in memory, the parsing of a rules file with
// the minimums it gives a sign, and the command's output and exit codes on saved files. Most signs
// start from one that breaks no rule and are changed in one respect, so what is reported comes
// from that change. Coordinates and pens are in hundredths of a millimetre, while the minimums in
// the rules are in millimetres.
TGisStroke Line(std::vector<TPoint> points, int32_t pen = 20, int32_t colour = 0)
{
    return Stroke(skPolyline, std::move(points), pen, colour);
}

// Keeps one id per problem, in the order reported and with repeats, so comparing with a single id
// also proves that nothing else was found.
std::vector<QString> RulesOf(const TGisSymbols& library, const TCheckRules& rules = {})
{
    std::vector<QString> ids;
    for (const TProblem& p : CheckLibrary(library, rules))
        ids.push_back(p.Rule);
    return ids;
}

QString Joined(const std::vector<QString>& ids)
{
    QStringList l;
    for (const QString& s : ids)
        l << s;
    return l.join(", ");
}

// A sign that breaks no rule: a line, well inside its frame, printable.
TGisSymbol Clean(int32_t code = 1, const char* name = "clean")
{
    return Sign(code, name, {Line({{-100, 0}, {100, 0}})});
}

// One rule with a pair of changes on either side of its limit. Several cases may share a rule, one
// for each way of breaking it.
struct TRuleCase {
    const char* Rule;
    std::function<void(TGisSymbol&)> Break;  // applied to a clean sign
    std::function<void(TGisSymbol&)> Near;  // close to breaking it, but not
};

TEST(LibraryChecks, EachRuleBrokenAndNot)
{
    // Replaces the whole stroke list, so the clean sign's own line plays no part in these cases.
    const auto strokes = [](TGisSymbol& s, std::vector<TGisStroke> list) { SetStrokes(s, std::move(list)); };
    const std::vector<TRuleCase> cases = {
        {"no-strokes", [&](TGisSymbol& s) { strokes(s, {}); }, [](TGisSymbol&) {}},
        {"unknown-kind", [](TGisSymbol& s) { s.Strokes[0].Kind = 7; },
         [](TGisSymbol& s) {
             s.Strokes[0].Kind = 3;
             AppendPoint(s.Strokes[0], {0, 50});
             // The new point lies outside the line's old box, and a box that does not fit the
             // points is a problem of its own.
             UpdateStrokeBounds(s.Strokes[0]);
         }},
        {"degenerate",
         [&](TGisSymbol& s) {
             // An oval is given by two points, so a third makes it degenerate.
             strokes(s, {Stroke(skOval, {{0, 0}, {40, 40}, {10, 50}})});
         },
         [&](TGisSymbol& s) {
             strokes(s, {Stroke(skOval, {{0, 0}, {40, 40}})});
         }},
        {"degenerate",
         [&](TGisSymbol& s) {
             // One corner does not make a rectangle.
             strokes(s, {Stroke(skRectangle, {{0, 0}})});
         },
         [&](TGisSymbol& s) {
             strokes(s, {Stroke(skRectangle, {{0, 0}, {50, 20}})});
         }},
        {"degenerate",
         [&](TGisSymbol& s) {
             // Two points enclose nothing; a polygon needs three.
             strokes(s, {Stroke(skPolygon, {{0, 0}, {50, 0}})});
         },
         [&](TGisSymbol& s) {
             strokes(s, {Stroke(skPolygon, {{0, 0}, {50, 0}, {0, 50}})});
         }},
        {"degenerate",
         [&](TGisSymbol& s) {
             // Three points are enough in number but lie on one line, so the area is zero. Moving
             // the middle one by a single unit is enough to pass.
             strokes(s, {Stroke(skPolygon, {{0, 0}, {50, 0}, {100, 0}})});
         },
         [&](TGisSymbol& s) {
             strokes(s, {Stroke(skPolygon, {{0, 0}, {50, 1}, {100, 0}})});
         }},
        {"degenerate",
         [&](TGisSymbol& s) {
             // Two distinct corners still give a rectangle of no height; one unit of height
             // passes.
             strokes(s, {Stroke(skRectangle, {{0, 0}, {50, 0}})});
         },
         [&](TGisSymbol& s) {
             strokes(s, {Stroke(skRectangle, {{0, 0}, {50, 1}})});
         }},
        {"degenerate",
         [&](TGisSymbol& s) {
             // The point (50, 0) comes twice in a row, which makes a segment of no length.
             strokes(s, {Line({{0, 0}, {50, 0}, {50, 0}, {50, 50}})});
         },
         [&](TGisSymbol& s) {
             // Here (0, 0) also comes twice, but not in a row, and that is allowed.
             strokes(s, {Line({{0, 0}, {50, 0}, {0, 0}, {50, 50}})});
         }},
        {"outside-frame",
         [&](TGisSymbol& s) {
             // One unit past the left edge at -200.
             strokes(s, {Line({{-201, 0}, {100, 0}})});
         },
         [&](TGisSymbol& s) {
             // Points exactly on the edge count as inside, although half of the 20-unit pen
             // reaches beyond it: the points are judged, not the inked outline.
             strokes(s, {Line({{-200, -200}, {200, 200}})});
         }},
        {"thin-pen", [](TGisSymbol& s) { s.Strokes[0].PenWidth = 11; },
         [](TGisSymbol& s) { s.Strokes[0].PenWidth = 12; }},
        {"small-dot",
         [&](TGisSymbol& s) {
             // The pen adds to the size: the short side prints 15 + 12 = 27 units, or 0.27 mm,
             // under the default minimum of 0.3 mm. In the near case 18 + 12 = 30 just reaches it.
             strokes(s, {Stroke(skOval, {{0, 0}, {15, 40}}, 12)});
         },
         [&](TGisSymbol& s) {
             strokes(s, {Stroke(skOval, {{0, 0}, {18, 40}}, 12)});
         }},
        {"narrow-gap",
         [&](TGisSymbol& s) {
             // Each pen covers 10 units on either side of its line, so lines about 30 apart leave
             // some 10 units, or 0.1 mm, between them. The default minimum is 0.2 mm.
             strokes(s, {Line({{-100, 0}, {100, 0}}), Line({{-50, 30}, {150, 31}})});
         },
         [&](TGisSymbol& s) {
             // 40 - 20 leaves 20 units, exactly the minimum, which passes.
             strokes(s, {Line({{-100, 0}, {100, 0}}), Line({{-50, 40}, {150, 40}})});
         }},
        {"white-on-nothing",
         [&](TGisSymbol& s) {
             // The white line covers -10 to 10 and the black one 80 to 100, so the white has
             // nothing under it.
             strokes(s, {Line({{-100, 0}, {100, 0}}, 20, 0xFFFFFF), Line({{-100, 90}, {100, 90}})});
         },
         [&](TGisSymbol& s) {
             // White now comes after the black line and overlaps it: 75 to 95 against 80 to 100.
             // The overlap also leaves no gap to report.
             strokes(s, {Line({{-100, 90}, {100, 90}}), Line({{-100, 85}, {100, 85}}, 20, 0xFFFFFF)});
         }},
        {"scale-range", [](TGisSymbol& s) { s.ScaleFrom = 20000; }, [](TGisSymbol& s) { s.ScaleFrom = 10000; }},
        {"scale-range", [](TGisSymbol& s) { s.ScaleFrom = s.ScaleTo = 0; }, [](TGisSymbol& s) { s.ScaleFrom = 0; }},
        {"line-no-length",
         [](TGisSymbol& s) {
             s.Kind = 2;
             s.Length = 0;
             // With both sizes zero the points at -100 and 100 are not reported as outside the
             // frame, so the missing length is the only finding.
             s.Height = 0;
         },
         [](TGisSymbol& s) {
             s.Kind = 2;
             // A sign of this kind needs a length but may have no height.
             s.Height = 0;
         }},
        {"area-no-height",
         [](TGisSymbol& s) {
             s.Kind = 0;
             s.Height = 0;
             s.Length = 0;
         },
         [](TGisSymbol& s) {
             s.Kind = 0;
             // The reverse of the line sign: the height is needed and the length may be zero.
             s.Length = 0;
         }},
        {"stale-box", [](TGisSymbol& s) { s.Strokes[0].MaxX = 101; },
         [](TGisSymbol& s) { UpdateStrokeBounds(s.Strokes[0]); }},
    };
    // A line minimum above the renderers' own 0.1 mm, so that a pen can be
    // too thin at all; the other minimums are the defaults.
    TCheckRules rules;
    // A pen of 12 equals this minimum and passes, while 11 prints 0.11 mm and is too thin.
    rules.Defaults.LineWidthMm = 0.12;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const TRuleCase& c = cases[i];
        TGisSymbol broken = Clean();
        c.Break(broken);
        EXPECT_EQ(RulesOf(Library({broken}), rules), std::vector<QString>{c.Rule})
            << "case " << i << " " << c.Rule << ": " << Joined(RulesOf(Library({broken}), rules)).toStdString();
        TGisSymbol near = Clean();
        c.Near(near);
        EXPECT_TRUE(RulesOf(Library({near}), rules).empty())
            << "case " << i << " " << c.Rule << " (near): " << Joined(RulesOf(Library({near}), rules)).toStdString();
    }
}

TEST(LibraryChecks, APenIsJudgedAsItPrints)
{
    // The renderers draw no pen under 0.1 mm, so a stored width of 1 prints
    // as wide as the default minimum.
    TGisSymbol s = Clean();
    s.Strokes[0].PenWidth = 1;
    EXPECT_TRUE(RulesOf(Library({s})).empty());
}

TEST(LibraryChecks, DuplicatesAreToldAtTheLaterSign)
{
    // Sign 2 repeats the code of sign 0, and sign 3 repeats its name. Each pair gives one problem,
    // and the one for the code names the earlier sign.
    const std::vector<TProblem> problems =
        CheckLibrary(Library({Clean(1, "a"), Clean(2, "b"), Clean(1, "c"), Clean(3, "a"), Clean(4, "")}), {});
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].Rule, "duplicate-code");
    EXPECT_EQ(problems[0].SymbolIndex, 2);
    EXPECT_TRUE(problems[0].Text.contains("sign 0")) << problems[0].Text.toStdString();
    EXPECT_EQ(problems[1].Rule, "duplicate-name");
    EXPECT_EQ(problems[1].SymbolIndex, 3);
    // Empty names are not names.
    EXPECT_TRUE(RulesOf(Library({Clean(1, ""), Clean(2, "")})).empty());
}

TEST(CheckRules, MinimumsByGroupCodeAndScaleTheLastEntryWins)
{
    TCheckRules rules;
    QString error;
    ASSERT_TRUE(ParseCheckRules(R"({"defaults": {"lineWidth": 0.12},
        "rules": [{"group": 7, "lineWidth": 0.2, "gap": 0.5},
                  {"codes": "100-199", "lineWidth": 0.3},
                  {"scales": "1-1000", "dot": 0.6},
                  {"codes": 150, "lineWidth": 0.15}]})",
                                rules, error))
        << error.toStdString();
    struct TCase {
        int32_t Group, Code, From, To;
        double Line, Gap, Dot;
    };
    // Entries are laid over each other field by field. Group 7 with code 150 matches three of
    // them, so its line width goes from 0.2 to 0.3 to 0.15, while the gap stays 0.5 because no
    // later entry sets one. In the last row 500-2000 only overlaps 1-1000, and that is enough for
    // the dot minimum to apply.
    const TCase cases[] = {
        {0, 5, 5000, 10000, 0.12, 0.2, 0.3},   {7, 5, 5000, 10000, 0.2, 0.5, 0.3}, {7, 120, 5000, 10000, 0.3, 0.5, 0.3},
        {7, 150, 5000, 10000, 0.15, 0.5, 0.3}, {0, 5, 500, 2000, 0.12, 0.2, 0.6},
    };
    for (const TCase& c : cases) {
        TGisSymbol s = Clean(c.Code);
        s.Group = c.Group;
        s.ScaleFrom = c.From;
        s.ScaleTo = c.To;
        const TMinimums m = MinimumsFor(rules, s);
        EXPECT_DOUBLE_EQ(m.LineWidthMm, c.Line) << c.Code;
        EXPECT_DOUBLE_EQ(m.GapMm, c.Gap) << c.Code;
        EXPECT_DOUBLE_EQ(m.DotMm, c.Dot) << c.Code;
    }
    // The rules change what is found: a pen of 0.15 mm is thin in group 7.
    TGisSymbol s = Clean();
    s.Group = 7;
    // Code 1 is in neither code entry, so the group alone decides: 0.15 mm is under group 7's 0.2
    // but over the default 0.12 that holds in group 0.
    s.Strokes[0].PenWidth = 15;
    EXPECT_EQ(RulesOf(Library({s}), rules), std::vector<QString>{"thin-pen"});
    s.Group = 0;
    EXPECT_TRUE(RulesOf(Library({s}), rules).empty());
}

TEST(CheckRules, BadFilesAreRefusedNamingThePlace)
{
    // Each text is paired with the start of the message it must give. Entries are numbered from 0,
    // so the bad second entry is rules[1].
    const std::pair<const char*, const char*> cases[] = {
        {"{\"rules\": [\n{\"group\": 1,, }]}", "line 2, column"},
        {"[]", "top level"},
        {R"({"default": {}})", "default: unknown key"},
        {R"({"defaults": {"lineWidth": "thin"}})", "defaults.lineWidth"},
        {R"({"defaults": {"gap": -1}})", "defaults.gap"},
        {R"({"rules": {}})", "rules: expected an array"},
        {R"({"rules": [{"gap": 0.2}, 5]})", "rules[1]: expected an object"},
        {R"({"rules": [{"group": 16, "gap": 0.2}]})", "rules[0].group"},
        {R"({"rules": [{"codes": "200-100", "gap": 0.2}]})", "rules[0].codes"},
        {R"({"rules": [{"codes": "a-b", "gap": 0.2}]})", "rules[0].codes"},
        {R"({"rules": [{"scales": [1, 2], "gap": 0.2}]})", "rules[0].scales"},
        {R"({"rules": [{"group": 3}]})", "rules[0]: sets no minimum"},
        {R"({"rules": [{"group": 3, "dot": 0.2, "colour": 1}]})", "rules[0].colour: unknown key"},
        {R"({"rules": [{"dot": 25}]})", "rules[0].dot"},
    };
    for (const auto& [text, place] : cases) {
        TCheckRules rules;
        // A value that is neither the default nor in any of the texts, so a reset or a
        // half-applied file would show.
        rules.Defaults.GapMm = 9;
        QString error;
        EXPECT_FALSE(ParseCheckRules(text, rules, error)) << text;
        EXPECT_TRUE(error.startsWith(place)) << text << " -> " << error.toStdString();
        EXPECT_EQ(rules.Defaults.GapMm, 9) << "a refused file changes nothing";
    }
}

TEST(CheckCommand, ExitCodesLinesJsonAndRules)
{
    QTemporaryDir dir;
    const QString clean = dir.filePath("clean.glb");
    const QString bad = dir.filePath("bad.glb");
    Save(clean, Library({Clean(1, "a"), Clean(2, "b")}));
    TGisSymbol thin = Clean(2, "b");
    // Prints 0.12 mm, enough for the default minimums, so the run without a rules file finds only
    // the repeated code. The rules file written below raises the minimum for code 2 to 0.15 mm.
    thin.Strokes[0].PenWidth = 12;
    Save(bad, Library({Clean(1, "a"), thin, Clean(1, "c")}));

    const TRun ok = Glbtool({"check", clean});
    EXPECT_EQ(ok.Code, 0) << ok.Err.toStdString();
    EXPECT_TRUE(ok.Out.contains("0 problem(s) in 0 of 2 sign(s)")) << ok.Out.toStdString();

    // The JSON file comes in addition to the printed lines, and both are checked.
    const TRun found = Glbtool({"check", "--json", dir.filePath("p.json"), bad});
    EXPECT_EQ(found.Code, 1) << found.Err.toStdString();
    // Signs are numbered by index from 0, so sign 2 is the third one saved.
    EXPECT_TRUE(found.Out.contains("sign 2 (code 1 \"c\"): Code 1 is also the code of sign 0. [duplicate-code]"))
        << found.Out.toStdString();
    QFile json(dir.filePath("p.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    EXPECT_TRUE(json.readAll().contains("\"rule\": \"duplicate-code\""));

    QFile rules(dir.filePath("rules.json"));
    ASSERT_TRUE(rules.open(QIODevice::WriteOnly));
    // A range with equal ends picks a single code.
    rules.write(R"({"rules": [{"codes": "2-2", "lineWidth": 0.15}]})");
    rules.close();
    const TRun strict = Glbtool({"check", "--rules", rules.fileName(), bad});
    EXPECT_TRUE(strict.Out.contains("sign 1 (code 2 \"b\"), stroke 0: The pen prints 0.12 mm wide, thinner than the "
                                    "minimum 0.15 mm. [thin-pen]"))
        << strict.Out.toStdString();

    ASSERT_TRUE(rules.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The entry picks signs but sets no minimum, which refuses the whole file.
    rules.write(R"({"rules": [{"codes": "2-2"}]})");
    rules.close();
    const TRun refused = Glbtool({"check", "--rules", rules.fileName(), bad});
    EXPECT_EQ(refused.Code, 2);
    EXPECT_TRUE(refused.Err.contains("rules.json: rules[0]: sets no minimum")) << refused.Err.toStdString();
    // The rules are refused before any finding is printed, though this library has a repeated code
    // to report.
    EXPECT_EQ(refused.Out, "");

    // A library that cannot be read exits with 2, like bad rules, so 1 keeps meaning that problems
    // were found.
    EXPECT_EQ(Glbtool({"check", dir.filePath("none.glb")}).Code, 2);
}

}  // namespace
