// glbtool print and glbtool catalogue, run as the real program; their PDFs
// are checked with poppler's tools (pdfinfo, pdftotext, pdftoppm).
#include "library/Cp1251.h"
#include "tests/tools/GlbtoolRun.h"
#include "library/LibraryFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the PDFs that glbtool print and glbtool catalogue produce by running the program and
// reading the results back with poppler's tools. Symbols made here fill a library of 25 that the
// fixture saves before each test. The program runs in a separate working folder, so stray files
// can be noticed there. Page count and size come from pdfinfo, wording from pdftotext, and proof
// that something was drawn from counting dark pixels in a rendered page.
TGisSymbol Symbol(const char* name, uint8_t kind, int32_t number, int32_t length, int32_t height)
{
    TGisSymbol s;
    // The library keeps names in code page 1251, one byte for a Cyrillic letter, so the name is
    // converted before its length is measured.
    const std::string bytes = Utf8ToCp1251(name);
    // The copy is capped at the size of the field, so a longer name is cut and does not run over
    // the fields after it.
    std::memcpy(s.Name, bytes.data(), std::min(bytes.size(), sizeof s.Name));
    s.Kind = kind;
    s.Number = number;
    // The code follows from the number: symbol 12 has number 88 and so code 1088, which both the
    // print and the catalogue tests look for.
    s.Code = 1000 + number;
    s.Length = length;
    s.Height = height;
    s.Group = 11;
    s.ScaleFrom = 500;
    s.ScaleTo = 10000;
    // Kind 2 gets a line from -length/2 to length/4, which for length 600 is -300 to 150. The
    // other kinds get the same oval whatever their size.
    TGisStroke stroke = kind == 2 ? MakeStroke(skPolyline, {{-length / 2, 0}, {length / 4, 0}})
                                  : MakeStroke(skOval, {{-100, -100}, {100, 100}});
    stroke.PenWidth = 20;
    s.Strokes.push_back(stroke);
    s.StrokeCount = 1;
    return s;
}

// 25 symbols: 0..7 the hatch places, then area, point and line signs;
// numbers run backwards, so --sort number reverses the order.
class PrintTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and the test body is then not run, so no test works with a
        // half-made fixture.
        for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " (poppler-utils) is not installed";
        ASSERT_TRUE(Dir.isValid());
        // The Cyrillic folder name makes the runs cope with a working path outside ASCII.
        Folder = Dir.filePath(QString::fromUtf8("карти"));
        ASSERT_TRUE(QDir().mkpath(Folder));
        TGisSymbols lib;
        // The signature is exactly ten characters, copied without a terminating zero.
        std::memcpy(lib.Signature, "GISSYMBOL6", 10);
        for (int i = 0; i < 25; ++i) {
            // Symbols 0 to 11 get kind 0, 12 to 19 kind 1 and 20 to 24 kind 2. Symbol 12, the
            // first of kind 1, has a name of its own that the tests can search for.
            const uint8_t kind = i < 12 ? 0 : i < 20 ? 1 : 2;
            const std::string name = i == 12 ? "Ліс хвойний" : "Знак " + std::to_string(i);
            lib.Items.push_back(Symbol(name.c_str(), kind, 100 - i, kind == 2 ? 600 : 400, kind == 2 ? 100 : 400));
        }
        // Symbol 20 loses its length, so print has to refuse it, while the catalogue still lists
        // it with a note that its size is not set.
        lib.Items[20].Length = 0;
        lib.Count = int32_t(lib.Items.size());
        Library = Dir.filePath("lib.glb");
        ASSERT_TRUE(WriteLibrary(QFile::encodeName(Library).toStdString(), lib).Ok);
    }

    // Hides the free function of the same name so that the runs in these tests start in Folder.
    // The leading :: is needed, as the plain name would find this member again.
    TRun Glbtool(const QStringList& args) { return ::Glbtool(args, Folder); }

    QString Info(const QString& pdf) { return RunProgram("pdfinfo", {pdf}).Out; }
    // The text with line breaks taken out, so wrapped paths read whole.
    QString Text(const QString& pdf) { return RunProgram("pdftotext", {pdf, "-"}).Out.remove('\n'); }
    // Dark pixels of a page rendered at 30 dpi.
    int Inked(const QString& pdf, int page)
    {
        // With -singlefile the tool writes page.png without a page number, so the name is known
        // beforehand and every call reuses it.
        const QString prefix = Dir.filePath("page");
        RunProgram("pdftoppm", {"-r", "30", "-png", "-singlefile", "-f", QString::number(page), "-l",
                                QString::number(page), pdf, prefix});
        const QImage image(prefix + ".png");
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 160;
        // A page that could not be rendered gives -1, which fails any check for a least number of
        // dark pixels, while a blank page gives 0.
        return image.isNull() ? -1 : dark;
    }

    QTemporaryDir Dir;
    QString Folder;  // the working folder of the runs
    QString Library;
};

TEST_F(PrintTools, PrintWritesTheSheetAsOneLandscapeA4PageWithoutLitteringTheFolder)
{
    // The PDF goes to Dir and not to Folder, so that Folder can be checked for leftovers at the
    // end.
    const QString pdf = Dir.filePath("sheet.pdf");
    const TRun r = Glbtool({"print", Library, "--symbol", "12", "--mode", "point", "--out", pdf});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    const QString info = Info(pdf);
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("842 x 595 pts (A4)")) << info.toStdString();
    const QString text = Text(pdf);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Ліс хвойний"))) << text.toStdString();
    // The temporary folder may be reached through a symbolic link, so either spelling of the path
    // is accepted.
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(QDir(Folder).canonicalPath())) ||
                text.contains(QDir::toNativeSeparators(Folder)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Код: 1088")));
    EXPECT_GT(Inked(pdf, 1), 200);
    // The run needed no file of its own in the working folder, or it removed what it made.
    EXPECT_EQ(QDir(Folder).entryList(QDir::Files), QStringList{});
}

TEST_F(PrintTools, PrintUsesTheDescriptionGivenAndKeepsThePictureWhenAsked)
{
    QFile sheet(Dir.filePath("a5.frf"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    // The text item prints the picture's width and height and the symbol's name through bracketed
    // fields, so the values can be read back from the PDF.
    sheet.write(R"({"glyphsmithReport": 1, "page": {"size": "A5"}, "items": [
        {"type": "text", "x": 0, "y": 0, "text": "[WmfWidth]x[WmfHeight] [SymbolName]"},
        {"type": "picture", "file": "line.wmf", "x": 0, "y": 10, "width": 120, "height": 90}]})");
    // Closing flushes the description to disk before the program opens it.
    sheet.close();
    const QString pdf = Dir.filePath("a5.pdf");
    // kept.wmf is a relative name, so it lands in the working folder. The size prints in
    // hundredths of a millimetre: 400 / 96 x 2540 is 10583 and 300 / 96 x 2540 is 7937.5, rounded
    // to 7938.
    const TRun r = Glbtool({"print", Library, "--symbol", "21", "--mode", "line", "--size", "400x300", "--report",
                            sheet.fileName(), "--wmf", "kept.wmf", "--out", pdf});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(Info(pdf).contains("420 x 595 pts (A5)")) << Info(pdf).toStdString();
    // 400 x 300 pixels at 96 dpi.
    EXPECT_TRUE(Text(pdf).contains(QString::fromUtf8("10583x7938 Знак 21"))) << Text(pdf).toStdString();
    EXPECT_GT(Inked(pdf, 1), 20);
    QFile kept(QDir(Folder).filePath("kept.wmf"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.read(4), QByteArray("\xD7\xCD\xC6\x9A", 4));
}

TEST_F(PrintTools, PrintRefusesWithoutWritingAnything)
{
    QFile binary(Dir.filePath("other.frf"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end: three bytes and the six letters make 9.
    binary.write(QByteArray("\x00\x01\x02report", 9));
    binary.close();
    const QString pdf = Dir.filePath("never.pdf");
    const struct {
        QStringList Args;
        const char* Says;
    } cases[] = {
        {{"--symbol", "20", "--mode", "point"}, "Не заданы размеры примитива !"},
        {{"--symbol", "99", "--mode", "point"}, "symbol 99 is not in the library"},
        {{"--symbol", "12", "--mode", "sideways"}, "unknown mode"},
        {{"--symbol", "12", "--mode", "point", "--report", binary.fileName()}, "не является описанием листа"},
        {{"--symbol", "12", "--mode", "point", "--report", Dir.filePath("none.frf")}, "not found"},
    };
    for (const auto& c : cases) {
        // The expected message also serves as the label that tells which case failed.
        ExpectRefusal(Glbtool(QStringList{"print", Library} + c.Args + QStringList{"--out", pdf}), c.Says, c.Says);
        EXPECT_FALSE(QFile::exists(pdf)) << c.Says;
    }
}

TEST_F(PrintTools, CatalogueHasEverySymbolOnNumberedA4Pages)
{
    const QString pdf = Dir.filePath("catalogue.pdf");
    // With eight symbols a page, 24 of the 25 fill three pages and the last one takes a fourth.
    const TRun r = Glbtool({"catalogue", Library, "--out", pdf});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    // Eight symbols a page in two columns: every cell is as tall as the
    // entry with most text.
    EXPECT_EQ(r.Out, "4 pages\n");
    const QString info = Info(pdf);
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+4\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("595 x 842 pts (A4)")) << info.toStdString();
    const QString text = Text(pdf);
    for (const char* expected : {"Каталог условных знаков: lib.glb", "Ліс хвойний", "Страница 4 из 4", "рослинність",
                                 "масштаб 1:500 – 1:10000", "Код 1088 · номер 88", "размеры не заданы"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The last page holds a single symbol and still has to pass the same limit.
    for (int page = 1; page <= 4; ++page)
        EXPECT_GT(Inked(pdf, page), 500) << page;
    // Neither text begins another symbol's name, as "Знак 1" would begin "Знак 10", so each search
    // can only hit its own entry.
    EXPECT_LT(text.indexOf(QString::fromUtf8("Знак 0")), text.indexOf(QString::fromUtf8("Знак 24")));
}

TEST_F(PrintTools, CatalogueColumnsAndOrderByNumber)
{
    const QString pdf = Dir.filePath("by-number.pdf");
    // One column leaves four symbols a page, so 24 symbols take six pages and the last one a
    // seventh.
    const TRun r = Glbtool({"catalogue", Library, "--out", pdf, "--columns", "1", "--sort", "number"});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "7 pages\n");
    const QString text = Text(pdf);
    // Symbol 0 has number 100 and symbol 24 has 76, so sorting by number puts symbol 24 first.
    EXPECT_GT(text.indexOf(QString::fromUtf8("Знак 0")), text.indexOf(QString::fromUtf8("Знак 24")));

    for (const QStringList& bad :
         {QStringList{"--columns", "0"}, QStringList{"--columns", "7"}, QStringList{"--sort", "name"}}) {
        const QString none = Dir.filePath("none.pdf");
        const TRun b = Glbtool(QStringList{"catalogue", Library, "--out", none} + bad);
        EXPECT_EQ(b.Code, 1) << bad.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(none));
    }
}

}  // namespace
