// Reading sheet descriptions: the format, the shipped default, and files
// that are missing, damaged or not ours.
#include "report/ReportDescription.h"
#include "report/ReportVariables.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSizeF>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Opening with WriteOnly truncates, so a caller can write the same name again and again without a
// tail of longer earlier content. The QFile closes on return, which puts the bytes on disk before
// the caller reads the path. The check is an EXPECT because gtest's ASSERT macros return without a
// value and cannot stand in a function that returns a QString.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

TEST(ReportVariables, StartPathHasNoTrailingSeparatorExceptAtTheRoot)
{
    // Each pair is a path and its expected cleaned form: doubled separators and "." steps go as
    // well as the trailing separator. The root keeps its separator, since it is the whole path.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/user/maps", "/home/user/maps"},
        {"/home/user/maps/", "/home/user/maps"},
        {"/home//user/./maps//", "/home/user/maps"},
        {"/", "/"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ReportStartPath(in), QDir::toNativeSeparators(out)) << in;
}

TEST(ReportVariables, SheetDatesAreInTheSheetsLanguageWhateverTheLocale)
{
    // A default-constructed QLocale takes the current default, and setDefault changes it for the
    // whole process. The last line therefore puts it back for later tests. The checks between are
    // all EXPECTs, which do not return early, so a failed one still reaches that line.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Under the US locale set above a short date would put the month first. Day 5 and month 12
    // tell the orders apart, and the 5 also shows the padding to two digits.
    EXPECT_EQ(SheetDate(QDate(2026, 12, 5)), "05.12.2026");
    TGisSymbol symbol;
    const TReportVariables v = PreviewSheetVariables("/srv/maps", 100, 100, 0, symbol);
    // Around midnight the day may turn between the two readings.
    EXPECT_TRUE(v.value(PrintDateVariable) == SheetDate(QDate::currentDate()) ||
                v.value(PrintDateVariable) == SheetDate(QDate::currentDate().addDays(-1)))
        << v.value(PrintDateVariable).toStdString();
    EXPECT_EQ(v.value(StartPathVariable), QDir::toNativeSeparators("/srv/maps"));
    QLocale::setDefault(saved);
}

TEST(ReportVariables, NamesInBracketsAreReplacedUnknownOnesStay)
{
    // "Empty" is a known name with an empty value, which must behave differently from a name that
    // is not in the map.
    const TReportVariables v = {{"StartPath", "/opt/maps"}, {"SymbolCode", "1104"}, {"Empty", ""}};
    EXPECT_EQ(SubstituteVariables("Папка: [StartPath]", v), "Папка: /opt/maps");
    // A name may occur more than once, and spaces just inside the brackets do not count as part of
    // it.
    EXPECT_EQ(SubstituteVariables("[SymbolCode]/[SymbolCode] [ StartPath ]", v), "1104/1104 /opt/maps");
    // Piece by piece: [Empty] becomes nothing, [Nope] and the nameless [] stay as written, and of
    // the doubled brackets only the inner pair is used up, which leaves [/opt/maps].
    EXPECT_EQ(SubstituteVariables("[Empty]x[Nope] [] [[StartPath]]", v), "x[Nope] [] [/opt/maps]");
}

TEST(ReportVariables, LengthsAreMillimetresOrVariablesInHundredths)
{
    const TReportVariables v = {{"WmfWidth", "25135"}, {"Bad", "wide"}};
    EXPECT_EQ(ResolveLength(TReportLength::Mm(12.5), v), 12.5);
    // The variable is text in hundredths of a millimetre, so 25135 / 100 = 251.35. EXPECT_EQ
    // compares doubles exactly, so a different way of scaling that rounds otherwise could fail
    // here.
    EXPECT_EQ(ResolveLength(TReportLength::Var("WmfWidth"), v), 251.35);
    // No value comes back, rather than zero, for an unknown name, for text that is not a number
    // and for a length that was never set. A caller can so tell an unusable length from a real 0.
    EXPECT_EQ(ResolveLength(TReportLength::Var("Missing"), v), std::nullopt);
    EXPECT_EQ(ResolveLength(TReportLength::Var("Bad"), v), std::nullopt);
    EXPECT_EQ(ResolveLength({}, v), std::nullopt);
}

TEST(ReportDescription, ReadsEveryItemKindAndThePage)
{
    // The last item carries a key the format does not know, "future". Parsing must still succeed,
    // so that extra keys do not make a sheet unreadable.
    const QByteArray text = R"({
      "glyphsmithReport": 1, "title": "Лист",
      "page": {"size": {"width": 100, "height": 150}, "orientation": "landscape",
               "margins": {"left": 3, "top": 4, "right": 5, "bottom": 6}},
      "items": [
        {"type": "text", "x": 1, "y": 2, "width": 50, "text": "Код [SymbolCode]", "align": "right",
         "font": {"family": "DejaVu Serif", "size": 14, "bold": true, "italic": true}, "color": "#ff0000"},
        {"type": "picture", "file": "line.wmf", "x": 0, "y": "[Top]", "width": "[WmfWidth]", "height": "[WmfHeight]"},
        {"type": "line", "x": 0, "y": 0, "x2": 10, "y2": 20, "lineWidth": 0.5},
        {"type": "rectangle", "x": 5, "y": 5, "width": 10, "height": 10, "fill": "#00ff00", "future": true}
      ]})";
    QString problem;
    const std::optional<TReportDescription> d = ParseReportDescription(text, &problem);
    ASSERT_TRUE(d) << problem.toStdString();
    EXPECT_EQ(d->Title, "Лист");
    EXPECT_EQ(d->Orientation, QPageLayout::Landscape);
    // The size stays as written, 100 x 150, although the sheet is landscape. The turn is held in
    // Orientation alone.
    EXPECT_EQ(d->PageSize.size(QPageSize::Millimeter), QSizeF(100, 150));
    EXPECT_EQ(d->Margins, QMarginsF(3, 4, 5, 6));
    ASSERT_EQ(d->Items.size(), 4u);
    const TReportItem& text0 = d->Items[0];
    EXPECT_EQ(text0.Type, TReportItemType::Text);
    EXPECT_EQ(text0.Text, "Код [SymbolCode]");
    EXPECT_EQ(text0.Align, Qt::AlignRight);
    EXPECT_EQ(text0.Font.Family, "DejaVu Serif");
    EXPECT_TRUE(text0.Font.Bold && text0.Font.Italic);
    EXPECT_EQ(text0.Font.Size, 14);
    EXPECT_EQ(text0.Color, QColor(255, 0, 0));
    const TReportItem& picture = d->Items[1];
    EXPECT_EQ(picture.File, "line.wmf");
    // A length written as a string in brackets is stored as the bare variable name and is not
    // resolved while parsing.
    EXPECT_EQ(picture.Y.Variable, "Top");
    EXPECT_EQ(picture.Width.Variable, "WmfWidth");
    EXPECT_EQ(picture.Height.Variable, "WmfHeight");
    EXPECT_EQ(d->Items[2].LineWidth, 0.5);
    EXPECT_EQ(d->Items[3].Fill, QColor(0, 255, 0));
}

TEST(ReportDescription, TheShippedSheetIsTheBuiltInDefault)
{
    // GLYPHSMITH_RESOURCES must be defined as a string literal, because it is joined to the path
    // at compile time.
    QFile shipped(QStringLiteral(GLYPHSMITH_RESOURCES "/examples/Untitled.frf"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString problem;
    const std::optional<TReportDescription> d = ParseReportDescription(shipped.readAll(), &problem);
    ASSERT_TRUE(d) << problem.toStdString();
    // The two sheets are compared by title and number of items. The checks further down look into
    // the built-in one only.
    const TReportDescription& def = DefaultReportDescription();
    EXPECT_EQ(def.Items.size(), d->Items.size());
    EXPECT_EQ(def.Title, d->Title);

    QStringList texts;
    // Points into def.Items, which outlives its use here. With several pictures the last one would
    // be kept.
    const TReportItem* picture = nullptr;
    for (const TReportItem& item : def.Items) {
        texts << item.Text;
        if (item.Type == TReportItemType::Picture)
            picture = &item;
    }
    const QString all = texts.join('\n');
    for (const char* name : {"[StartPath]", "[SymbolName]", "[SymbolCode]"})
        EXPECT_TRUE(all.contains(name)) << name;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->File, "line.wmf");
    EXPECT_EQ(picture->Width.Variable, "WmfWidth");
    EXPECT_EQ(picture->Height.Variable, "WmfHeight");
}

TEST(ReportLoad, MissingFileIsNoError)
{
    // The folder is empty. A missing file has its own status with neither message nor description,
    // apart from Refused, which must explain itself.
    QTemporaryDir dir;
    const TReportLoad load = LoadReportDescription(dir.filePath("Untitled.frf"));
    EXPECT_EQ(load.Status, TReportLoad::TStatus::Missing);
    EXPECT_TRUE(load.Message.isEmpty());
    EXPECT_FALSE(load.Description);
}

// Each refused file gives one sentence that names the file and the problem.
TEST(ReportLoad, UnusableFilesAreRefusedWithOneMessage)
{
    QTemporaryDir dir;
    // The length is given because the literal contains zero bytes, and without it the array would
    // end after three. The 18 are ten escaped bytes, seven for " report" and the closing zero.
    QByteArray binary("\x46\x52\x46\x00\x02\x00\x00\x00\xff\xfe report", 18);
    binary.append(QByteArray(300, '\x01'));
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Says;
    } cases[] = {
        {"foreign binary", binary, "не является описанием листа: это не текст JSON"},
        {"plain text", "Report1\r\nPage1\r\n", "не является описанием листа: это не текст JSON"},
        {"other JSON", R"({"pages": []})", "нет отметки формата"},
        {"newer version", R"({"glyphsmithReport": 7, "items": []})", "версия формата 7"},
        {"cut off", R"({"glyphsmithReport": 1, "items": [{"type": "text", )", "повреждено: ошибка JSON в позиции"},
        {"no items", R"({"glyphsmithReport": 1})", "повреждено: нет списка элементов"},
        {"unknown item", R"({"glyphsmithReport": 1, "items": [{"type": "text", "x": 0, "y": 0, "text": ""},
                                                               {"type": "barcode"}]})",
         "элемент 2: неизвестный тип \"barcode\""},
        {"bad length",
         R"({"glyphsmithReport": 1, "items": [{"type": "picture", "file": "a.wmf", "x": "wide", "y": 0}]})",
         "элемент 1: \"x\" должно быть числом миллиметров"},
        {"huge length", R"({"glyphsmithReport": 1, "items": [{"type": "line", "x": 1e300, "y": 0, "x2": 0, "y2": 0}]})",
         "элемент 1: \"x\""},
        {"no room", R"({"glyphsmithReport": 1, "page": {"size": "A5", "margins": 80}, "items": []})",
         "поля не оставляют места"},
    };
    // Messages count items from one, so the barcode at index 1 is reported as item 2. In "no room"
    // the margins take 80 + 80 = 160 mm, more than the 148 mm width of A5.
    for (const auto& c : cases) {
        const QString path = WriteFile(dir, "Untitled.frf", c.Bytes);
        const TReportLoad load = LoadReportDescription(path, "Untitled.frf");
        EXPECT_EQ(load.Status, TReportLoad::TStatus::Refused) << c.Name;
        EXPECT_FALSE(load.Description) << c.Name;
        EXPECT_TRUE(load.Message.contains("Untitled.frf")) << c.Name;
        EXPECT_TRUE(load.Message.contains(QString::fromUtf8(c.Says))) << c.Name << ": " << load.Message.toStdString();
        EXPECT_FALSE(load.Message.contains('\n')) << c.Name;
    }
}

TEST(ReportLoad, AnAbsurdlyLargeFileIsRefusedUnread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Untitled.frf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The shift needs a 64-bit operand, since shifting a 32-bit int by 32 is undefined.
    ASSERT_TRUE(f.resize(int64_t(1) << 32));  // sparse: 4 GiB of zeros
    f.close();
    const TReportLoad load = LoadReportDescription(path, "Untitled.frf");
    EXPECT_EQ(load.Status, TReportLoad::TStatus::Refused);
    // Zeros are not JSON either, so the status alone would not show which check refused the file.
    // The wording about its size does.
    EXPECT_TRUE(load.Message.contains("слишком велик")) << load.Message.toStdString();
}

}  // namespace
