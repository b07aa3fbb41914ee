// glbtool dump, build, convert and resort, run as the real program on files
// built byte by byte.
#include "tests/library/GlbBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs glbtool as a child process and compares its exit code, its two output streams and the files
// it leaves with expected ones. The tests share one pattern: write an input with TGlbBytes or as
// JSON text into the fixture's temporary folder, run a command through Glbtool, then compare the
// output file whole against a second TGlbBytes built by hand. Refusals go through
// ExpectOneLineFailure, usually followed by a check that the output file is absent or unchanged.
// Because comparisons are byte for byte, a change in the library layout, the JSON layout or the
// wording of a message shows up here.
struct TRun {
    int Code = -1;
    std::string Out;
    std::string Err;
};

TRun Glbtool(const QStringList& args)
{
    QProcess p;
    // GLBTOOL_PATH must be a string literal supplied by the build, since QStringLiteral needs one
    // at compile time. The arguments go as a list without a shell, so paths with spaces or quotes
    // need no escaping.
    p.start(QStringLiteral(GLBTOOL_PATH), args);
    p.waitForFinished(60000);
    TRun r;
    // A crash has no exit code of its own, so it becomes -1 and cannot pass for success.
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // The bytes are kept as the program wrote them, with no decoding, so UTF-8 output can be
    // compared directly with literals in the tests.
    r.Out = p.readAllStandardOutput().toStdString();
    r.Err = p.readAllStandardError().toStdString();
    return r;
}

// A failure: non-zero exit, exactly one line on stderr, nothing on stdout.
void ExpectOneLineFailure(const TRun& r, const std::string& mentions = {})
{
    EXPECT_NE(r.Code, 0);
    EXPECT_TRUE(r.Out.empty()) << r.Out;
    // This has to stop the helper: with an empty text, size() - 1 wraps round to npos, which is
    // also what find returns, and the check for one line would pass.
    ASSERT_FALSE(r.Err.empty());
    // The first line break must be the last byte, which rules out both a second line and an
    // unfinished one.
    EXPECT_EQ(r.Err.find('\n'), r.Err.size() - 1) << r.Err;
    // With the default argument this matches at position 0, so callers that pass no text check
    // just the form of the failure.
    EXPECT_NE(r.Err.find(mentions), std::string::npos) << r.Err;
}

// Gives each test a new temporary folder, removed along with the fixture, so tests can reuse names
// such as out.glb without seeing each other's files. Path serves Qt calls and program arguments,
// StdPath the calls that take std::string.
class GlbtoolTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
    std::string StdPath(const char* name) const { return Path(name).toStdString(); }
    void WriteText(const char* name, const std::string& text) const
    {
        // Borrows TGlbBytes as a plain file writer: no Header or Symbol is called, so the file
        // holds just the text.
        TGlbBytes b;
        b.Bytes = text;
        b.Save(StdPath(name));
    }
};

using TS = TGlbBytes::TSymbol;
using TK = TGlbBytes::TStroke;

// Pins the exact text of a dump: key order, line breaks, escapes, and names turned from
// Windows-1251 into UTF-8. The stroke and point counts held in the file are not printed, as the
// arrays show them.
TEST_F(GlbtoolTest, DumpPrintsTheSchema)
{
    TGlbBytes b;
    b.Header("GISSYMBOL6", 2);
    // Set against the expected text, the values after the name are kind, stroke count, length,
    // height, code, number, group and the two scale bounds. The count, here 1, must agree with the
    // Stroke calls that follow.
    b.Symbol(TS{"\xc4\xee\xec \"1\"\r\n", 1, 1, 500, 300, 5, 2, 3, 500, 10000});
    // The eighth value, 2, is the number of points that follow; the last four are the box, minX,
    // minY, maxX and maxY.
    b.Stroke(TK{0, 9, 250, 2, 16777215, -1, 10, 2, 0, 0, 10, 10}).Point(0, 0).Point(10, 10);
    // The stored code is 0, yet the dump is expected to print 1, which is this symbol's position
    // counted from 0. The negative number -7 is printed as it is.
    b.Symbol(TS{"", 2, 0, 1, 2, 0, -7, 15, 0, 0});
    b.Save(StdPath("a.glb"));
    const TRun r = Glbtool({"dump", Path("a.glb")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out,
              "{\"signature\": \"GISSYMBOL6\", \"symbols\": [\n"
              "{\"name\": \"Дом \\\"1\\\"\\r\\n\", \"kind\": 1, \"length\": 500, \"height\": 300, \"code\": 5, "
              "\"number\": 2, \"group\": 3, \"scaleFrom\": 500, \"scaleTo\": 10000, \"strokes\": [{\"kind\": 0, "
              "\"reserved1\": 9, \"reserved2\": 250, \"brushStyle\": 2, \"brushColor\": 16777215, \"penColor\": -1, "
              "\"penWidth\": 10, \"minX\": 0, \"minY\": 0, \"maxX\": 10, \"maxY\": 10, "
              "\"points\": [[0, 0], [10, 10]]}]},\n"
              "{\"name\": \"\", \"kind\": 2, \"length\": 1, \"height\": 2, \"code\": 1, \"number\": -7, "
              "\"group\": 15, \"scaleFrom\": 0, \"scaleTo\": 0, \"strokes\": []}\n"
              "]}\n");
    EXPECT_FALSE(QFile::exists(Path("a.bak"))) << "dump writes no backup";
}

// Older symbols carry no code, number, group or scales. The dump fills code and number with the
// position, so the first symbol gets 0 and the second 1, and prints 0 for the rest, while the
// signature stays the one in the file.
TEST_F(GlbtoolTest, DumpOfAnOlderFileAndOfAnEmptyOne)
{
    TGlbBytes b;
    b.Header("GISSYMBOLS", 2);
    b.OldSymbol(std::string(50, 'x'), 0, 0, 3, 4);
    b.OldSymbol("y", 1, 0, 5, 6);
    b.Save(StdPath("old.glb"));
    TRun r = Glbtool({"dump", Path("old.glb")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "{\"signature\": \"GISSYMBOLS\", \"symbols\": [\n"
                     "{\"name\": \"" +
                         std::string(50, 'x') +
                         "\", \"kind\": 0, \"length\": 3, \"height\": 4, \"code\": 0, "
                         "\"number\": 0, \"group\": 0, \"scaleFrom\": 0, \"scaleTo\": 0, \"strokes\": []},\n"
                         "{\"name\": \"y\", \"kind\": 1, \"length\": 5, \"height\": 6, \"code\": 1, \"number\": 1, "
                         "\"group\": 0, \"scaleFrom\": 0, \"scaleTo\": 0, \"strokes\": []}\n"
                         "]}\n");

    TGlbBytes().Header("GISSYMBOL6", 0).Save(StdPath("empty.glb"));
    r = Glbtool({"dump", Path("empty.glb")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "{\"signature\": \"GISSYMBOL6\", \"symbols\": []}\n");
}

// Checks build against bytes made independently of glbtool first, and only then the round trip; a
// mistake shared by dump and build would survive the round trip alone.
TEST_F(GlbtoolTest, BuildWritesTheBytesAndDumpReadsThemBack)
{
    // No box is given, so build works it out from the points (5, -1), (-3, 4) and (0, 9): minimum
    // -3, -1 and maximum 5, 9. The brush colour 4294967295 has the same 32 bits as the -1 in the
    // expected stroke.
    WriteText("in.json",
              "{\"signature\": \"GISSYMBOL6\", \"symbols\": [{\"name\": \"Мост\", \"kind\": 1, \"length\": 500, "
              "\"height\": 300, \"code\": 5, \"number\": 2, \"group\": 3, \"scaleFrom\": 500, \"scaleTo\": 10000, "
              "\"strokes\": [{\"kind\": 3, \"reserved1\": 1, \"reserved2\": 2, \"brushStyle\": 7, "
              "\"brushColor\": 4294967295, \"penColor\": 255, \"penWidth\": 20, "
              "\"points\": [[5, -1], [-3, 4], [0, 9]]}]}]}");
    const TRun r = Glbtool({"build", Path("in.json"), Path("out.glb")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_TRUE(r.Err.empty()) << r.Err;

    TGlbBytes expected;
    expected.Header("GISSYMBOL6", 1);
    expected.Symbol(TS{"\xcc\xee\xf1\xf2", 1, 1, 500, 300, 5, 2, 3, 500, 10000});
    expected.Stroke(TK{3, 1, 2, 7, -1, 255, 20, 3, -3, -1, 5, 9}).Point(5, -1).Point(-3, 4).Point(0, 9);
    EXPECT_EQ(ReadWholeFile(StdPath("out.glb")), expected.Bytes) << "the box comes from the points";

    // dump -> build -> dump is the identity.
    const TRun first = Glbtool({"dump", Path("out.glb")});
    // The dump does contain minX to maxY, so this run also shows that build accepts a full set of
    // box keys.
    WriteText("again.json", first.Out);
    ASSERT_EQ(Glbtool({"build", Path("again.json"), Path("again.glb")}).Code, 0);
    EXPECT_EQ(ReadWholeFile(StdPath("again.glb")), expected.Bytes);
}

// Each case carries one fault in an otherwise ordinary document, and the second string is a part
// of the message that shows the right fault was found, often the path to the field, such as
// symbols[0].kind.
TEST_F(GlbtoolTest, BuildRefusesBadInputAndWritesNothing)
{
    const std::string stroke =
        "{\"kind\": 0, \"reserved1\": 0, \"reserved2\": 0, \"brushStyle\": 0, \"brushColor\": 0, \"penColor\": 0, "
        "\"penWidth\": 0, \"points\": []}";
    const auto symbol = [&](const std::string& name, const std::string& kind, const std::string& strokes) {
        return "{\"name\": " + name + ", \"kind\": " + kind +
               ", \"length\": 1, \"height\": 1, \"code\": 0, "
               "\"number\": 0, \"group\": 0, \"scaleFrom\": 0, \"scaleTo\": 0, \"strokes\": [" +
               strokes + "]}";
    };
    const auto library = [&](const std::string& symbols) { return "{\"symbols\": [" + symbols + "]}"; };
    // Replaces the first match in the sample stroke. The searched text must occur there exactly,
    // spaces included: otherwise find gives npos and replace throws std::out_of_range.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = stroke;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Numbers sit just outside their ranges: 256 and -1 for a byte, 2147483648 for a signed 32-bit
    // value, 4294967296 for a colour, 101 letters for a name of at most 100. The case with minX
    // alone shows that a partial box is refused.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"symbols\": [", "not valid JSON"},
        {"[]", "the document"},
        {"{\"signature\": \"GISSYMBOL6\"}", "missing key \"symbols\""},
        {"{\"symbols\": [], \"signature\": \"GISSYMBOL7\"}", "signature"},
        {library(symbol("1", "1", "")), "symbols[0].name"},
        {library(symbol("\"ok\"", "256", "")), "symbols[0].kind"},
        {library(symbol("\"ok\"", "-1", "")), "symbols[0].kind"},
        {library(symbol("\"ok\"", "1.5", "")), "symbols[0].kind"},
        {library(symbol("\"ok\"", "\"1\"", "")), "symbols[0].kind"},
        {library(symbol("\"" + std::string(101, 'a') + "\"", "1", "")), "at most 100"},
        {library(symbol("\"中\"", "1", "")), "Windows-1251"},
        {library(symbol("\"a\\u0000b\"", "1", "")), "U+0000"},
        {library(symbol("\"ok\"", "1", replaced("\"points\": []", "\"points\": [[1, 2, 3]]"))),
         "symbols[0].strokes[0].points[0]"},
        {library(symbol("\"ok\"", "1", replaced("\"points\": []", "\"points\": [[1, 2147483648]]"))), "points[0][1]"},
        {library(symbol("\"ok\"", "1", replaced("\"penWidth\": 0", "\"penWidth\": 2147483648"))), "penWidth"},
        {library(symbol("\"ok\"", "1", replaced("\"brushColor\": 0", "\"brushColor\": 4294967296"))), "brushColor"},
        {library(symbol("\"ok\"", "1", replaced("\"reserved1\": 0", "\"reserved1\": 300"))), "reserved1"},
        {library(symbol("\"ok\"", "1", replaced("\"reserved2\": 0, ", ""))), "missing key \"reserved2\""},
        {library(symbol("\"ok\"", "1", replaced("\"points\"", "\"minX\": 0, \"points\""))), "minX, minY"},
        {library(symbol("\"ok\"", "1", replaced("\"points\"", "\"colour\": 1, \"points\""))), "unknown key"},
        {library(symbol("\"ok\"", "1", stroke) + ", 5"), "symbols[1]"},
    };
    for (const auto& [json, mentions] : cases) {
        SCOPED_TRACE(json);
        WriteText("bad.json", json);
        const TRun r = Glbtool({"build", Path("bad.json"), Path("bad.glb")});
        ExpectOneLineFailure(r, mentions);
        // All cases share this output name, so a file left behind by one would make the later ones
        // fail too; the first failure reported is the one to look at.
        EXPECT_FALSE(QFile::exists(Path("bad.glb")));
    }
    ExpectOneLineFailure(Glbtool({"build", Path("missing.json"), Path("bad.glb")}), "missing.json");
    EXPECT_FALSE(QFile::exists(Path("bad.glb")));
}

// A document larger than the pieces build reads at a time, with names that
// hold brackets, commas and escaped quotes, odd whitespace and the signature
// last: the same bytes as written out by hand. A fault late in it, or a
// syntax error behind an earlier bad field, gives the message the whole
// document would.
TEST_F(GlbtoolTest, BuildOfALargeDocumentReadInPieces)
{
    const int count = 12000;  // about 3 MB of JSON
    // After C++ escaping, the JSON name is s\"]},[{ and the index, so a splitter that counted
    // brackets without tracking strings and escapes would cut in the wrong place. Each symbol also
    // holds one line break, between its two points, on which the line number expected below
    // depends.
    const auto symbol = [](int i, const std::string& kind) {
        return "{\"name\": \"s\\\"]},[{" + std::to_string(i) + "\",\t\"kind\": " + kind +
               ", \"length\": 1, \"height\": 2, \"code\": " + std::to_string(i + 1) +
               ", \"number\": 3, \"group\": 4, \"scaleFrom\": 5, \"scaleTo\": 6, \"strokes\": [{\"kind\": 3, "
               "\"reserved1\": 7, \"reserved2\": 8, \"brushStyle\": 1, \"brushColor\": 9, \"penColor\": 10, "
               "\"penWidth\": 11, \"points\": [[" +
               std::to_string(i) + ", -1],\r\n [2, " + std::to_string(-i) + "]]}]}";
    };
    // Gives the symbol at badAt the kind 300, too large for a byte; -1 matches no index and leaves
    // the document valid. The tail goes after the closing brace, where only whitespace is allowed.
    const auto document = [&](int badAt, const std::string& tail) {
        std::string json = "\n{ \"symbols\" :[";
        for (int i = 0; i < count; ++i)
            json += (i ? ",\n " : "") + symbol(i, i == badAt ? "300" : "1");
        return json + "],\"signature\": \"GISSYMBOLS\"}" + tail;
    };
    TGlbBytes expected;
    // The JSON names the older signature GISSYMBOLS, but build is expected to write the current
    // one.
    expected.Header("GISSYMBOL6", count);
    for (int i = 0; i < count; ++i) {
        expected.Symbol(TS{"s\"]},[{" + std::to_string(i), 1, 1, 1, 2, i + 1, 3, 4, 5, 6});
        // The box is worked out from the points (i, -1) and (2, -i). For i = 0 they are (0, -1)
        // and (2, 0), giving 0, -1, 2, 0; for i = 5 the box is 2, -5, 5, -1.
        expected
            .Stroke(TK{3, 7, 8, 1, 9, 10, 11, 2, std::min(i, 2), std::min(-1, -i), std::max(i, 2), std::max(-1, -i)})
            .Point(i, -1)
            .Point(2, -i);
    }
    WriteText("big.json", document(-1, " \n"));
    const TRun r = Glbtool({"build", Path("big.json"), Path("big.glb")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(ReadWholeFile(StdPath("big.glb")), expected.Bytes);

    const std::pair<std::string, std::string> bad[] = {
        {document(count - 2, ""), "symbols[11998].kind"},
        {document(0, " x"), "not valid JSON at line 24001, column 46"},
        {document(-1, ","), "not valid JSON"},
    };
    for (const auto& [json, mentions] : bad) {
        WriteText("bad.json", json);
        ExpectOneLineFailure(Glbtool({"build", Path("bad.json"), Path("bad.glb")}), mentions);
        EXPECT_FALSE(QFile::exists(Path("bad.glb")));
    }
}

// Symbols gain their position as code and number, 0 and then 1, and zeros for group and scales.
// The stroke passes through unchanged, its two reserved values 8 and 9 included.
TEST_F(GlbtoolTest, ConvertWritesAnOlderFileInTheCurrentVersion)
{
    TGlbBytes old;
    old.Header("GISSYMBOLS", 2);
    old.OldSymbol("first", 1, 1, 3, 4);
    old.Stroke(TK{2, 8, 9, 1, 5, 6, 7, 2, 0, 0, 1, 1}).Point(0, 0).Point(1, 1);
    old.OldSymbol("second", 2, 0, 5, 6);
    old.Save(StdPath("old.glb"));
    const TRun r = Glbtool({"convert", Path("old.glb"), Path("new.glb")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    TGlbBytes expected;
    expected.Header("GISSYMBOL6", 2);
    expected.Symbol(TS{"first", 1, 1, 3, 4, 0, 0, 0, 0, 0});
    expected.Stroke(TK{2, 8, 9, 1, 5, 6, 7, 2, 0, 0, 1, 1}).Point(0, 0).Point(1, 1);
    expected.Symbol(TS{"second", 2, 0, 5, 6, 1, 1, 0, 0, 0});
    EXPECT_EQ(ReadWholeFile(StdPath("new.glb")), expected.Bytes);
    EXPECT_FALSE(QFile::exists(Path("old.bak"))) << "convert writes no backup";
}

// The input order differs from the result on purpose. "huge" has the lowest scale and code but the
// highest number, so it goes last; "a" has the highest code but the lower scale among those
// numbered 0, so it goes first; "b" and "c" tie until code, 3 before 4. "gone", numbered -1, is
// dropped and the count falls from 5 to 4.
TEST_F(GlbtoolTest, ResortOrdersByNumberScaleAndCode)
{
    TGlbBytes b;
    b.Header("GISSYMBOL6", 5);
    b.Symbol(TS{"huge", 0, 0, 0, 0, 1, 2000000000, 0, 0, 0});
    b.Symbol(TS{"gone", 0, 0, 0, 0, 2, -1, 0, 0, 0});
    b.Symbol(TS{"b", 0, 1, 0, 0, 3, 0, 0, 500, 0});
    // The unusual reserved bytes mark this stroke, so the comparison shows that it moved together
    // with "b".
    b.Stroke(TK{0, 0xAA, 0xBB, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    b.Symbol(TS{"a", 0, 0, 0, 0, 9, 0, 0, 100, 0});
    b.Symbol(TS{"c", 0, 0, 0, 0, 4, 0, 0, 500, 0});
    b.Save(StdPath("in.glb"));
    const TRun r = Glbtool({"resort", Path("in.glb"), Path("out.glb")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    TGlbBytes expected;
    expected.Header("GISSYMBOL6", 4);
    expected.Symbol(TS{"a", 0, 0, 0, 0, 9, 0, 0, 100, 0});
    expected.Symbol(TS{"b", 0, 1, 0, 0, 3, 0, 0, 500, 0});
    expected.Stroke(TK{0, 0xAA, 0xBB, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    expected.Symbol(TS{"c", 0, 0, 0, 0, 4, 0, 0, 500, 0});
    expected.Symbol(TS{"huge", 0, 0, 0, 0, 1, 2000000000, 0, 0, 0});
    EXPECT_EQ(ReadWholeFile(StdPath("out.glb")), expected.Bytes);
}

// convert reads its input twice, so an OUT that is IN itself, by name, by a
// symbolic link or by a hard link, must still come out whole.
TEST_F(GlbtoolTest, ConvertOntoItsOwnInput)
{
    TGlbBytes old;
    old.Header("GISSYMBOLS", 2);
    old.OldSymbol("first", 1, 1, 3, 4);
    old.Stroke(TK{2, 8, 9, 1, 5, 6, 7, 2, 0, 0, 1, 1}).Point(0, 0).Point(1, 1);
    old.OldSymbol("second", 2, 0, 5, 6);
    TGlbBytes expected;
    expected.Header("GISSYMBOL6", 2);
    expected.Symbol(TS{"first", 1, 1, 3, 4, 0, 0, 0, 0, 0});
    expected.Stroke(TK{2, 8, 9, 1, 5, 6, 7, 2, 0, 0, 1, 1}).Point(0, 0).Point(1, 1);
    expected.Symbol(TS{"second", 2, 0, 5, 6, 1, 1, 0, 0, 0});

    old.Save(StdPath("self.glb"));
    TRun r = Glbtool({"convert", Path("self.glb"), Path("self.glb")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(ReadWholeFile(StdPath("self.glb")), expected.Bytes);

    old.Save(StdPath("target.glb"));
    ASSERT_TRUE(QFile::link(Path("target.glb"), Path("symlink.glb")));
    r = Glbtool({"convert", Path("target.glb"), Path("symlink.glb")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // Reads the target, not the link: had convert put a new file in place of the link, the target
    // would still hold the old bytes.
    EXPECT_EQ(ReadWholeFile(StdPath("target.glb")), expected.Bytes);

    old.Save(StdPath("linked.glb"));
    // On Unix QFile::link makes symbolic links, so the hard link needs the POSIX call.
    ASSERT_EQ(::link(StdPath("linked.glb").c_str(), StdPath("hardlink.glb").c_str()), 0);
    r = Glbtool({"convert", Path("linked.glb"), Path("hardlink.glb")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(ReadWholeFile(StdPath("hardlink.glb")), expected.Bytes);
}

TEST_F(GlbtoolTest, DamagedInputFailsOnOneLineAndLeavesOutputAlone)
{
    // The header promises three symbols and one follows, so the reader runs out of data partway
    // through.
    TGlbBytes().Header("GISSYMBOL6", 3).Symbol(TS{}).Save(StdPath("damaged.glb"));
    WriteText("existing.glb", "keep me");
    for (const char* command : {"convert", "resort"}) {
        SCOPED_TRACE(command);
        // The output does not exist before this run, so the next check catches a partly written
        // file; the run on existing.glb covers the other side, a file that must keep its content.
        ExpectOneLineFailure(Glbtool({command, Path("damaged.glb"), Path("fresh.glb")}), StdPath("damaged.glb"));
        EXPECT_FALSE(QFile::exists(Path("fresh.glb")));
        ExpectOneLineFailure(Glbtool({command, Path("damaged.glb"), Path("existing.glb")}));
        EXPECT_EQ(ReadWholeFile(StdPath("existing.glb")), "keep me");
        ExpectOneLineFailure(Glbtool({command, Path("missing.glb"), Path("fresh.glb")}), "missing.glb");
        EXPECT_FALSE(QFile::exists(Path("fresh.glb")));
    }
    // The helper also demands an empty stdout, so dump may not print the start of the JSON before
    // it finds the damage.
    ExpectOneLineFailure(Glbtool({"dump", Path("damaged.glb")}), "damaged.glb");
    ExpectOneLineFailure(Glbtool({"dump", Path("missing.glb")}), "missing.glb");
    ExpectOneLineFailure(Glbtool({"dump"}), "dump");
    ExpectOneLineFailure(Glbtool({"convert", Path("damaged.glb")}), "convert");
    ExpectOneLineFailure(Glbtool({"dump", "--frobnicate", Path("damaged.glb")}), "--frobnicate");

    TGlbBytes().Header("GISSYMBOL6", 0).Save(StdPath("good.glb"));
    // The input is valid here, so the failure can only come from the output, whose folder does not
    // exist.
    ExpectOneLineFailure(Glbtool({"convert", Path("good.glb"), Path("no/such/dir/out.glb")}), "cannot write");
}

// Help that was asked for is a success: it goes to stdout with exit code 0, unlike the usage
// errors above, which fail with one line on stderr.
TEST_F(GlbtoolTest, HelpForEveryCommand)
{
    TRun r = Glbtool({"--help"});
    EXPECT_EQ(r.Code, 0);
    for (const char* command : {"dump", "build", "convert", "resort"}) {
        EXPECT_NE(r.Out.find(command), std::string::npos) << command;
        const TRun help = Glbtool({command, "--help"});
        EXPECT_EQ(help.Code, 0) << command;
        EXPECT_NE(help.Out.find(std::string("glbtool ") + command), std::string::npos) << help.Out;
        EXPECT_TRUE(help.Err.empty()) << help.Err;
    }
}

}  // namespace

namespace {

// Bytes after the last point: every command that reads a library goes on,
// with the reader's warning as one line on stderr; a folder is refused.
TEST_F(GlbtoolTest, ExtraBytesAreAWarningAndAFolderIsRefused)
{
    TGlbBytes b;
    // The four bytes of "tail" stand after a complete library, and the size expected in the
    // warning, "(4 байта)", is theirs.
    b.Header("GISSYMBOL6", 1).Symbol(TS{"a", 0, 0, 5, 5, 0, 0, 0, 0, 0}).Raw("tail");
    b.Save(StdPath("tail.glb"));
    struct TCase {
        QStringList Args;
    };
    const std::vector<TCase> cases = {
        {{"dump", Path("tail.glb")}},
        {{"convert", Path("tail.glb"), Path("out.glb")}},
        {{"resort", Path("tail.glb"), Path("sorted.glb")}},
        {{"export", Path("tail.glb"), "--all", "--format", "svg", "--out", Path("svg")}},
        {{"export", Path("tail.glb"), "--format", "qgis-style", "--out", Path("style.xml")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const TRun r = Glbtool(c.Args);
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Err.find('\n'), r.Err.size() - 1) << "one line: " << r.Err;
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix, for example "glbtool: dump: ".
        EXPECT_EQ(r.Err.rfind("glbtool: " + c.Args[0].toStdString() + ": ", 0), 0u) << "as errors begin: " << r.Err;
        EXPECT_NE(r.Err.find(StdPath("tail.glb")), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find("(4 байта)"), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find("не будут сохранены"), std::string::npos) << r.Err;
    }
    // The input is already in the current version, so convert must give back the same bytes
    // without the last four.
    EXPECT_EQ(ReadWholeFile(StdPath("out.glb")), b.Bytes.substr(0, b.Bytes.size() - 4));
    ExpectOneLineFailure(Glbtool({"dump", Dir.path()}), "не обычный файл");
}

// An OUT whose owner may not write it is not replaced without --force; with
// it, it is, and stays read-only. The refusal names the file.
TEST_F(GlbtoolTest, AReadOnlyOutputIsReplacedOnlyWithForce)
{
    TGlbBytes in;
    // One symbol with a number that is not negative: resort neither drops nor moves it, so all
    // three commands must produce exactly these bytes.
    in.Header("GISSYMBOL6", 1).Symbol(TS{"a", 0, 0, 5, 5, 7, 1, 0, 0, 0});
    in.Save(StdPath("in.glb"));
    WriteText("in.json", Glbtool({"dump", Path("in.glb")}).Out);
    const std::vector<QStringList> commands = {
        {"convert", Path("in.glb")},
        {"resort", Path("in.glb")},
        {"build", Path("in.json")},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command[0].toStdString());
        WriteText("ro.glb", "read-only, keep me");
        ASSERT_TRUE(QFile::setPermissions(Path("ro.glb"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const TRun refused = Glbtool(command + QStringList{Path("ro.glb")});
        ExpectOneLineFailure(refused, StdPath("ro.glb"));
        EXPECT_NE(refused.Err.find("--force"), std::string::npos) << refused.Err;
        EXPECT_EQ(ReadWholeFile(StdPath("ro.glb")), "read-only, keep me");

        // Puts the option right after the command name, as in convert --force in.glb ro.glb;
        // mid(1) is the rest of the command without its name.
        const TRun forced = Glbtool(QStringList{command[0], "--force"} + command.mid(1) + QStringList{Path("ro.glb")});
        EXPECT_EQ(forced.Code, 0) << forced.Err;
        EXPECT_EQ(ReadWholeFile(StdPath("ro.glb")), in.Bytes);
        // The mask keeps just the owner's two bits; equality with ReadOwner means the file can
        // still be read and has not become writable by the replacement.
        EXPECT_EQ(QFileInfo(Path("ro.glb")).permissions() & (QFile::WriteOwner | QFile::ReadOwner), QFile::ReadOwner);
    }
}

}  // namespace
