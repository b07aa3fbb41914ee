// glbtool edit: each batch edit on the chosen signs, checked in the saved
// file (read back, and as glbtool dump prints it) and in the report.
#include "tests/upkeep/UpkeepFixtures.h"

#include "tests/tools/GlbtoolRun.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives each test an empty temporary folder and two independent ways to look at a result: Load
// reads the file through the library code, Dumped goes through the dump command.
class EditCommand : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static TGisSymbols Load(const QString& path)
    {
        TGisSymbols library;
        const TFileResult r = ReadLibrary(path.toStdString(), library, false);
        // EXPECT is used because ASSERT needs a function that returns void. After a failure the
        // test goes on with whatever library was read.
        EXPECT_TRUE(r.Ok) << r.Message;
        return library;
    }
    // The library as glbtool dump prints it.
    static QJsonArray Dumped(const QString& path)
    {
        const TRun r = Glbtool({"dump", path});
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        return QJsonDocument::fromJson(r.Out.toUtf8()).object()["symbols"].toArray();
    }
    QTemporaryDir Dir;
};

// Four signs in groups 1, 1, 5, 5 with codes 1..4; every value even.
TGisSymbols FourSigns()
{
    // The signs have the same strokes and differ in code, name and group, so a test can tell which
    // ones an edit has reached. Multiplying the even sizes by 1.5 gives whole numbers, for example
    // 20 to 30.
    std::vector<TGisSymbol> signs;
    for (int32_t code = 1; code <= 4; ++code) {
        TGisSymbol s = Sign(
            code, ("s" + std::to_string(code)).c_str(),
            {Stroke(skPolyline, {{-100, 20}, {60, -40}}, 20, 255), Stroke(skRectangle, {{-40, -40}, {40, 40}}, 10, 0)});
        // The fill colour is the opposite of this stroke's pen colour 0, so a recolouring that
        // overlooked the fill would be noticed.
        s.Strokes[1].BrushColor = 255;
        s.Group = code <= 2 ? 1 : 5;
        signs.push_back(s);
    }
    return Library(signs);
}

// Scales up by 1.5 and down again. No value was rounded on the way up, so nothing is lost and the
// second file has to equal the first.
TEST_F(EditCommand, ScaleThereAndBackGivesTheOriginalWhereNothingWasRounded)
{
    Save(Path("in.glb"), FourSigns());
    const TRun up = Glbtool({"edit", "--scale", "1.5", Path("in.glb"), Path("up.glb")});
    ASSERT_EQ(up.Code, 0) << up.Err.toStdString();
    EXPECT_TRUE(up.Out.contains("4 of 4 sign(s) chosen: 4 scaled")) << up.Out.toStdString();
    EXPECT_TRUE(up.Out.contains("rounding moved 0 value(s)")) << up.Out.toStdString();
    const QJsonObject first = Dumped(Path("up.glb"))[0].toObject();
    // The size of the sign, the pen width, the points and the stored box must all take the factor:
    // the pen goes from 20 to 30 and the first point from (-100, 20) to (-150, 30).
    EXPECT_EQ(first["length"].toInt(), 600);
    const QJsonObject line = first["strokes"].toArray()[0].toObject();
    EXPECT_EQ(line["penWidth"].toInt(), 30);
    EXPECT_EQ(line["points"].toArray()[0].toArray(), (QJsonArray{-150, 30}));
    EXPECT_EQ(line["minX"].toInt(), -150);
    EXPECT_EQ(line["maxY"].toInt(), 30);

    const TRun down = Glbtool({"edit", "--scale", "1/1.5", Path("up.glb"), Path("back.glb")});
    ASSERT_EQ(down.Code, 0) << down.Err.toStdString();
    // Comparing bytes also covers the fields that the checks above do not name.
    EXPECT_EQ(Bytes(Path("back.glb")), Bytes(Path("in.glb")));
}

TEST_F(EditCommand, TheReportNamesEveryRoundedValue)
{
    // The odd values are chosen to land on halves: 401, 3 and 5 give 601.5, 4.5 and 7.5. Length
    // 400 and pen 20 scale to whole numbers, so exactly three values are reported.
    TGisSymbols library = Library({Sign(7, "odd", {Stroke(skPolyline, {{0, 0}, {3, 5}}, 20)}, 1, 400, 401)});
    Save(Path("in.glb"), library);
    const TRun r = Glbtool({"edit", "--scale", "1.5", Path("in.glb"), Path("out.glb")});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.contains("rounding moved 3 value(s)")) << r.Out.toStdString();
    // Halves to even: 4.5 -> 4, 7.5 -> 8, 601.5 -> 602.
    EXPECT_TRUE(r.Out.contains("sign 0 (code 7 \"odd\"): height 601.5 -> 602")) << r.Out.toStdString();
    // This value tells the rounding rules apart: rounding halves up would give 5, while 7.5 and
    // 601.5 come out the same either way.
    EXPECT_TRUE(r.Out.contains("sign 0 (code 7 \"odd\"), stroke 0, point 1: x 4.5 -> 4")) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.contains("stroke 0, point 1: y 7.5 -> 8")) << r.Out.toStdString();
    const TGisSymbols out = Load(Path("out.glb"));
    EXPECT_EQ(out.Items[0].Strokes[0].Points[1], (TPoint{4, 8}));
}

// Uses group 9, which no sign has at first, as a marker for the signs that were chosen. Ranges
// include both ends, and --codes with --group takes the signs that satisfy both: {2, 3} and {3, 4}
// leave {3}.
TEST_F(EditCommand, ChoosingByCodesAndGroup)
{
    Save(Path("in.glb"), FourSigns());
    struct TCase {
        QStringList Choice;
        std::vector<int32_t> Codes;  // the signs that get group 9
    };
    const TCase cases[] = {
        {{}, {1, 2, 3, 4}},
        {{"--codes", "2-3"}, {2, 3}},
        {{"--codes", "4"}, {4}},
        {{"--group", "5"}, {3, 4}},
        {{"--codes", "2-3", "--group", "5"}, {3}},
        {{"--codes", "10-20"}, {}},
    };
    for (const TCase& c : cases) {
        const TRun r =
            Glbtool(QStringList{"edit"} + c.Choice + QStringList{"--set-group", "9", Path("in.glb"), Path("out.glb")});
        // A choice that matches no sign is no error: the run succeeds, reports 0 of 4 and still
        // writes the output.
        ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.contains(QString("%1 of 4 sign(s) chosen").arg(c.Codes.size()))) << r.Out.toStdString();
        std::vector<int32_t> regrouped;
        for (const TGisSymbol& s : Load(Path("out.glb")).Items)
            if (s.Group == 9)
                regrouped.push_back(s.Code);
        EXPECT_EQ(regrouped, c.Codes) << c.Choice.join(' ').toStdString();
    }
}

TEST_F(EditCommand, RecolourSwapsAtOnceAndRenumberWarnsOfTwins)
{
    Save(Path("in.glb"), FourSigns());
    // Both rules look at the original colour. Applied one after the other, 255 would become 0 and
    // then 255 again, and no stroke would end up with 0.
    const TRun swap = Glbtool(
        {"edit", "--codes", "1-2", "--recolour", "255=0", "--recolour", "0=0xFF", Path("in.glb"), Path("out.glb")});
    ASSERT_EQ(swap.Code, 0) << swap.Err.toStdString();
    // Two signs with two strokes each make four. The rectangle changes both pen and fill but
    // counts once.
    EXPECT_TRUE(swap.Out.contains("4 stroke(s) recoloured")) << swap.Out.toStdString();
    const TGisSymbols out = Load(Path("out.glb"));
    for (int i = 0; i < 4; ++i) {
        const bool chosen = i < 2;
        EXPECT_EQ(out.Items[size_t(i)].Strokes[0].PenColor, chosen ? 0 : 255) << i;
        EXPECT_EQ(out.Items[size_t(i)].Strokes[1].PenColor, chosen ? 255 : 0) << i;
        EXPECT_EQ(out.Items[size_t(i)].Strokes[1].BrushColor, chosen ? 0 : 255) << i;
    }

    // Starts again from in.glb, not from the recoloured file. Sign 1 takes code 3 while sign 3
    // keeps it, which is allowed: the exit code is 0 and the clash is only mentioned on stderr.
    const TRun renumber = Glbtool({"edit", "--renumber", "1=3", "--renumber", "2=20", Path("in.glb"), Path("out.glb")});
    ASSERT_EQ(renumber.Code, 0) << renumber.Err.toStdString();
    EXPECT_TRUE(renumber.Out.contains("2 renumbered")) << renumber.Out.toStdString();
    EXPECT_TRUE(renumber.Err.contains("code 3 is now used by 2 signs")) << renumber.Err.toStdString();
    std::vector<int32_t> codes;
    for (const TGisSymbol& s : Load(Path("out.glb")).Items)
        codes.push_back(s.Code);
    EXPECT_EQ(codes, (std::vector<int32_t>{3, 20, 3, 4}));
}

TEST_F(EditCommand, RefusalsWriteNothing)
{
    TGisSymbols library = FourSigns();
    // Doubled, this gives 4000000000, beyond the largest 32-bit integer 2147483647, so the scale
    // case must fail and name the sign. The other cases are refused for reasons of their own.
    library.Items[3].Strokes[0].Points[0].X = 2000000000;
    Save(Path("in.glb"), library);
    const std::pair<QStringList, const char*> cases[] = {
        {{"edit", Path("in.glb"), Path("out.glb")}, "no edit given"},
        {{"edit", "--scale", "0", Path("in.glb"), Path("out.glb")}, "--scale"},
        {{"edit", "--scale", "2", Path("in.glb"), Path("out.glb")}, "sign 3 (code 4)"},
        {{"edit", "--recolour", "red=blue", Path("in.glb"), Path("out.glb")}, "--recolour"},
        {{"edit", "--renumber", Path("missing.csv"), Path("in.glb"), Path("out.glb")}, "missing.csv"},
        {{"edit", "--codes", "5-1", "--set-group", "2", Path("in.glb"), Path("out.glb")}, "--codes"},
        {{"edit", "--set-group", "16", Path("in.glb"), Path("out.glb")}, "--set-group"},
        {{"edit", "--set-group", "2", Path("in.glb"), Path("out.svg")}, "edit writes .glb"},
        {{"edit", "--set-group", "2", Path("none.glb"), Path("out.glb")}, "none.glb"},
    };
    for (const auto& [args, mentions] : cases) {
        // Each message has to mention the option, file or sign at fault, so that a refusal for
        // some other reason does not pass.
        ExpectRefusal(Glbtool(args), args.join(' ').toStdString(), mentions);
        // No case may create an output, so a file left by one would be caught right here.
        EXPECT_FALSE(QFileInfo::exists(Path("out.glb")));
        EXPECT_FALSE(QFileInfo::exists(Path("out.svg")));
    }
}

}  // namespace
