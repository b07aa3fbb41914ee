// "Печать": the variables handed to the sheet, the description read from
// the working folder (missing, ours, damaged, another program's), and the
// size checks; the previewed sheet is printed to PDF and read back with
// poppler's pdftotext. Big pictures are images in the preview only; the
// print runs on a worker, can be stopped, and is what the preview's Print
// button runs.
#include "library/Cp1251.h"
#include "editor/DrawGrid.h"
#include "editor/ImageView.h"
#include "tests/editor/LibraryFixtures.h"
#include "editor/LongTask.h"
#include "render/metafile/Metafile.h"
#include "editor/ObjectPropertiesPanel.h"
#include "editor/PrintJob.h"
#include "editor/QtUserPrompts.h"
#include "report/ReportDescription.h"
#include "report/ReportPainter.h"
#include "report/ReportVariables.h"
#include "tests/editor/ScriptedPrompts.h"
#include "editor/SymbolPanel.h"
#include "render/symbols/SymbolPreview.h"
#include "editor/TMain.h"
#include "editor/TopPanel.h"
#include "tests/editor/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>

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
        Main->Document.SymbolLibrary = std::move(lib);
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
        QTest::mouseClick(Main->Panel1->BitBtn2, Qt::LeftButton);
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
    QTest::mouseClick(Main->Panel1->BitBtn3, Qt::LeftButton);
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
    Main->Document.SymbolLibrary.Items[0].Length = 0;
    Main->Document.SymbolLibrary.Items[1].Height = -5;
    const struct {
        int Col, Row;
        bool Message;
    } cases[] = {{0, 0, true}, {1, 0, false}, {1, 1, false}};  // (1, 1) holds no symbol
    for (const auto& c : cases) {
        Prompts.Messages.clear();
        ClickCell(c.Row, c.Col);
        Main->DrawGrid1->SetRow(c.Row);
        Main->DrawGrid1->SetCol(c.Col);
        QTest::mouseClick(Main->Panel1->BitBtn2, Qt::LeftButton);
        EXPECT_EQ(Prompts.PrintPreviewsShown, 0);
        EXPECT_EQ(Prompts.Messages, c.Message ? QStringList{NoSymbolSizeMessage} : QStringList{});
    }
}

// A picture of many short strokes, as a fine area pattern records them.
TMetafile ManyStrokes(std::size_t count)
{
    TMetafile picture(4000, 3000);
    TMetafileCanvas canvas(picture);
    canvas.SetMapMode(TMapMode::HiMetric);
    canvas.SetPenWidth(20);
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t x = int32_t((i * 37) % 3900), y = -int32_t((i * 53) % 2900);
        canvas.Polyline({{x, y}, {x + 60, y - 60}});
    }
    return picture;
}

// A big "line.wmf": the preview shows it from an image made before it
// opened, the print that the preview's Print makes has it as paths.
TEST_F(PrintCommand, APictureOfManyRecordsIsAnImageInThePreviewAndPathsInThePrint)
{
    ASSERT_TRUE(ManyStrokes(30000).SaveToWmf(Dir.filePath("line.wmf")));
    WriteDescription(R"({"glyphsmithReport": 1, "items": [
        {"type": "text", "x": 0, "y": 0, "text": "SHEET"},
        {"type": "picture", "file": "line.wmf", "x": 0, "y": 10, "width": 40, "height": 30}]})");
    Prompts.PreviewPdf = Dir.filePath("preview.pdf");
    ClickCell(0, 0);
    EXPECT_TRUE(Print().contains("SHEET"));
    EXPECT_EQ(Prompts.PrintOutcomes, std::vector<TPrintOutcome>{TPrintOutcome::Printed});
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray preview = bytes(Prompts.PreviewPdf), print = bytes(Prompts.PrintPreviewPdf);
    EXPECT_TRUE(preview.contains("/Subtype /Image"));
    EXPECT_FALSE(print.contains("/Subtype /Image"));
    EXPECT_GT(print.size(), preview.size());  // thirty thousand strokes as paths
}

// The print draws the picture the window holds while "line.wmf" is still
// the file saved from it (same file, size and time), and reads the file
// once it changed. The file is spoilt in place to tell the two apart.
TEST_F(PrintCommand, ThePrintDrawsTheHeldPictureWhileLineWmfIsTheOneSavedFromIt)
{
    WriteDescription(R"({"glyphsmithReport": 1, "items": [
        {"type": "text", "x": 0, "y": 0, "text": "SHEET"},
        {"type": "picture", "file": "line.wmf", "x": 0, "y": 10, "width": 40, "height": 30}]})");
    const QString unread = QString::fromUtf8("Рисунок line.wmf");  // the start of what a picture not read says
    for (const bool keepStamp : {true, false}) {
        ClickCell(0, 1);
        QTest::mouseClick(Main->Panel1->BitBtn3, Qt::LeftButton);
        const QByteArray path = QFile::encodeName(QDir::current().filePath("line.wmf"));
        struct stat before {};
        ASSERT_EQ(::stat(path.constData(), &before), 0);
        {
            QFile f(QString::fromLocal8Bit(path));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.write(QByteArray(int(f.size()), '\xff')) == f.size());
        }
        if (keepStamp) {
            const timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
        }
        const QString text = Print();
        EXPECT_TRUE(text.contains("SHEET")) << text.toStdString();
        EXPECT_EQ(text.contains(unread), !keepStamp) << keepStamp << text.toStdString();
    }
}

// The print on its worker: printed, stopped (a PDF engine cannot abort, so
// the cut-off file is removed), or refused by its output.
class PrintJob : public ::testing::Test {
protected:
    void TearDown() override { SetLongTaskStopForTests(false); }

    TPrintOutcome PrintTo(QPrinter& printer)
    {
        QString problem;
        const std::optional<TReportDescription> sheet = ParseReportDescription(
            R"({"glyphsmithReport": 1, "items": [{"type": "picture", "file": "line.wmf", "x": 0, "y": 0}]})", &problem);
        EXPECT_TRUE(sheet);
        TReportPictures pictures(".");
        pictures.Add("line.wmf", ManyStrokes(100));
        bool dropAsked = false;
        const TPrintOutcome outcome = RunPrintJob(nullptr, printer, [&](QPrinter* p) {
            TReportPrintOptions options;
            options.DropJob = [&] {
                dropAsked = true;
                p->abort();
            };
            return PrintReport(*sheet, {}, pictures, *p, options);
        });
        EXPECT_EQ(dropAsked, outcome == TPrintOutcome::Stopped);
        return outcome;
    }
    QTemporaryDir Dir;
};

TEST_F(PrintJob, PrintsStopsOrFailsLeavingNoFileAndSaysWhatFailed)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Dir.filePath("sheet.pdf"));
    EXPECT_EQ(PrintTo(printer), TPrintOutcome::Printed);
    EXPECT_TRUE(QFile::exists(printer.outputFileName()));
    EXPECT_TRUE(PrintOutcomeMessage(TPrintOutcome::Printed, printer).isEmpty());

    SetLongTaskStopForTests(true);
    EXPECT_EQ(PrintTo(printer), TPrintOutcome::Stopped);
    EXPECT_FALSE(QFile::exists(printer.outputFileName()));
    SetLongTaskStopForTests(false);

    // A drawing that fails half-way leaves no file either.
    const auto failing = [](QPrinter* p) {
        QPainter painter(p);
        painter.drawText(100, 100, "HALF");
        throw std::runtime_error("failed");
        return true;
    };
    EXPECT_THROW(RunPrintJob(nullptr, printer, failing), std::runtime_error);
    EXPECT_FALSE(QFile::exists(printer.outputFileName()));

    printer.setOutputFileName(Dir.filePath("no/such/folder/sheet.pdf"));
    EXPECT_EQ(PrintTo(printer), TPrintOutcome::Failed);
    EXPECT_TRUE(PrintOutcomeMessage(TPrintOutcome::Failed, printer).contains("no/such/folder/sheet.pdf"));
}

// The real preview: its Print asks for the printer, prints with printSheet
// (not the preview's paint) on a worker, and closes the preview.
TEST(PrintPreviewDialog, ItsPrintRunsThePrintOnAWorkerAndClosesThePreview)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    int previews = 0, prints = 0;
    bool onWorker = false;
    bool printerDialogShown = false, closedByPrint = false;
    QTimer::singleShot(0, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        ASSERT_TRUE(preview);
        QTimer::singleShot(0, [&] {
            // The printer dialog: print to a file of the test's own.
            QWidget* chooser = QApplication::activeModalWidget();
            ASSERT_TRUE(chooser && chooser != preview);
            printerDialogShown = true;
            if (auto* printers = chooser->findChild<QComboBox*>("printers"))
                printers->setCurrentIndex(printers->count() - 1);  // "Print to File (PDF)"
            if (auto* file = chooser->findChild<QLineEdit*>("filename"))
                file->setText(pdf);
            static_cast<QDialog*>(chooser)->accept();
        });
        const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction* action : preview->findChildren<QAction*>())
            if (action->text() == print)
                action->trigger();
        closedByPrint = !preview->isVisible();
        // Not closed by the print: close it so that the test ends.
        QTimer::singleShot(0, [preview = QPointer<QWidget>(preview)] {
            if (preview && preview->isVisible())
                static_cast<QDialog*>(preview.data())->reject();
        });
    });
    TQtUserPrompts prompts;
    prompts.ShowPrintPreview([&](QPrinter*) { ++previews; },
                             [&](QPrinter* printer) {
                                 ++prints;
                                 onWorker = QThread::currentThread() != qApp->thread();
                                 QPainter painter(printer);
                                 painter.drawText(100, 100, "SHEET");
                                 return true;
                             });
    EXPECT_TRUE(printerDialogShown);
    EXPECT_TRUE(closedByPrint);
    EXPECT_GE(previews, 1);
    EXPECT_EQ(prints, 1);
    EXPECT_TRUE(onWorker);
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    text.waitForFinished(30000);
    EXPECT_TRUE(text.readAllStandardOutput().contains("SHEET"));
}

}  // namespace
