// "Печать": the variables handed to the sheet, the description read from
// the working folder (missing, ours, damaged, another program's), and the
// size checks; the previewed sheet is printed to PDF and read back with
// poppler's pdftotext.
#include "Cp1251.h"
#include "DrawGrid.h"
#include "ImageView.h"
#include "LibraryFixtures.h"
#include "ReportVariables.h"
#include "ScriptedPrompts.h"
#include "SymbolPreview.h"
#include "TMain.h"
#include "WindowTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString DefaultTitle = QString::fromUtf8("Условный знак");

class PrintCommand : public TWindowTest<> {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        TWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        Prompts.OpenAnswers.push_back(std::nullopt);
        ShowWindow(1000, 700);

        TGisSymbols lib = MakeLibrary(3);
        std::string name = Utf8ToCp1251("Ліс хвойний");
        std::memset(lib.Items[1].Name, 0, sizeof lib.Items[1].Name);
        std::memcpy(lib.Items[1].Name, name.data(), name.size());
        lib.Items[1].Code = 1104;
        Main->SymbolLibrary = std::move(lib);
        Main->InvalidateThumbnails();
        Main->SetSymbolRowCount();
        Prompts.PrintPreviewPdf = Dir.filePath("sheet.pdf");
    }

    void ClickCell(int row, int col)
    {
        const QRect r = Main->DrawGrid1->visualRect(Main->DrawGrid1->model()->index(row, col));
        QTest::mouseClick(Main->DrawGrid1->viewport(), Qt::LeftButton, {}, r.center());
    }
    void WriteDescription(const QByteArray& bytes)
    {
        QFile f(Dir.filePath("Untitled.frf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Presses "Печать" and returns the text of the printed sheet.
    QString Print()
    {
        QFile::remove(Prompts.PrintPreviewPdf);
        const int before = Prompts.PrintPreviewsShown;
        QTest::mouseClick(Main->BitBtn2, Qt::LeftButton);
        if (Prompts.PrintPreviewsShown != before + 1)
            return {};
        QProcess p;
        p.start("pdftotext", {"-layout", Prompts.PrintPreviewPdf, "-"});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(PrintCommand, HandsTheSheetTheStartFolderThePictureSizeAndTheSymbol)
{
    WriteDescription(R"({"glyphsmithReport": 1, "items": [
        {"type": "text", "x": 0, "y": 0, "text": "SP=<[StartPath]>"},
        {"type": "text", "x": 0, "y": 10, "text": "W=[WmfWidth] H=[WmfHeight]"},
        {"type": "text", "x": 0, "y": 20, "text": "N=[SymbolName] C=[SymbolCode] I=[SymbolIndex]"}]})");
    ClickCell(0, 1);
    const QString text = Print();
    const QString start = ReportStartPath(Main->StartDir);
    EXPECT_FALSE(start.endsWith('/'));
    EXPECT_TRUE(text.contains("SP=<" + start + ">")) << text.toStdString();
    const TMetafile& picture = Main->Image1->Picture();
    ASSERT_GT(picture.WidthHmm(), 0);
    EXPECT_TRUE(text.contains(QString("W=%1 H=%2").arg(picture.WidthHmm()).arg(picture.HeightHmm())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("N=Ліс хвойний C=1104 I=1"))) << text.toStdString();
    EXPECT_TRUE(Prompts.Messages.isEmpty());
    // A second print without a new preview passes the same values.
    EXPECT_EQ(Print(), text);

    // Once a preview is drawn, the sheet names the symbol its picture shows,
    // even after another symbol is made current.
    ClickCell(0, 1);
    QTest::mouseClick(Main->BitBtn3, Qt::LeftButton);
    ClickCell(0, 0);
    ASSERT_EQ(Main->CurrentCellSymbol(), 0);
    EXPECT_TRUE(Print().contains(QString::fromUtf8("N=Ліс хвойний C=1104 I=1")));
}

TEST_F(PrintCommand, AMissingDescriptionKeepsTheDefaultAtFirstThenThePrevious)
{
    ClickCell(0, 0);
    EXPECT_TRUE(Print().contains(DefaultTitle));
    WriteDescription(
        R"({"glyphsmithReport": 1, "items": [{"type": "text", "x": 0, "y": 0, "text": "CUSTOM [SymbolCode]"}]})");
    EXPECT_TRUE(Print().contains("CUSTOM 101"));
    ASSERT_TRUE(QFile::remove(Dir.filePath("Untitled.frf")));
    ClickCell(0, 1);
    const QString text = Print();
    EXPECT_TRUE(text.contains("CUSTOM 1104")) << text.toStdString();
    EXPECT_FALSE(text.contains(DefaultTitle));
    EXPECT_TRUE(Prompts.Messages.isEmpty());
}

TEST_F(PrintCommand, ADamagedOrForeignDescriptionIsSaidOnceAndTheDefaultPrinted)
{
    // A report of another program: a binary header around a name.
    const QByteArray binary = QByteArray::fromHex("01000000") + "FastReport" + QByteArray::fromHex("00102030fffe");
    const QByteArray cases[] = {binary, R"({"glyphsmithReport": 1, "items": [)"};
    ClickCell(0, 0);
    for (const QByteArray& bad : cases) {
        WriteDescription(R"({"glyphsmithReport": 1, "items": [{"type": "text", "x": 0, "y": 0, "text": "CUSTOM"}]})");
        ASSERT_TRUE(Print().contains("CUSTOM"));
        Prompts.Messages.clear();
        WriteDescription(bad);
        const QString text = Print();
        ASSERT_EQ(Prompts.Messages.size(), 1);
        EXPECT_TRUE(Prompts.Messages[0].contains("Untitled.frf"));
        EXPECT_TRUE(Prompts.Messages[0].contains(QString::fromUtf8("Печатается лист по умолчанию")));
        EXPECT_TRUE(text.contains(DefaultTitle)) << text.toStdString();
        EXPECT_FALSE(text.contains("CUSTOM"));
    }
}

TEST_F(PrintCommand, SymbolsWithoutASizeOrAnEmptyCellPrintNothing)
{
    Main->SymbolLibrary.Items[0].Length = 0;
    Main->SymbolLibrary.Items[1].Height = -5;
    const struct {
        int Col, Row;
        bool Message;
    } cases[] = {{0, 0, true}, {1, 0, false}, {1, 1, false}};  // (1, 1) holds no symbol
    for (const auto& c : cases) {
        Prompts.Messages.clear();
        ClickCell(c.Row, c.Col);
        Main->DrawGrid1->SetRow(c.Row);
        Main->DrawGrid1->SetCol(c.Col);
        QTest::mouseClick(Main->BitBtn2, Qt::LeftButton);
        EXPECT_EQ(Prompts.PrintPreviewsShown, 0);
        EXPECT_EQ(Prompts.Messages, c.Message ? QStringList{NoSymbolSizeMessage} : QStringList{});
    }
}

}  // namespace
