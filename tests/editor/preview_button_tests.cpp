// The preview buttons in the window: which symbol they draw, the size
// checks, the scale and angle fields, the picture shown and "line.wmf".
#include "tests/editor/SymbolWindowFixture.h"

#include "editor/ImageView.h"
#include "tests/common/SmallDisk.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

QString BrushOf(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("brush=(\\S*)"));
    return re.match(line).captured(1);
}

QString GeometryOf(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("(?:pts|box)=(\\S*)"));
    return re.match(line).captured(1);
}

QByteArray FileBytes(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Ten symbols; the last a tick 200 x 100 whose placement shows plainly.
constexpr int32_t Tick = 9;

TGisSymbols PreviewLibrary()
{
    TGisSymbols lib = MakeLibrary(10);
    TGisSymbol& tick = lib.Items[Tick];
    tick.Length = 200;
    tick.Height = 100;
    tick.Strokes = {MakeStroke(skPolyline, {{-100, -10}, {-100, 10}, {100, 10}}, 0)};
    tick.StrokeCount = 1;
    return lib;
}

class PreviewButtons : public SymbolWindow {
protected:
    void SetUp() override
    {
        SymbolWindow::SetUp();
        Open(PreviewLibrary());
        Choose(Tick);
    }
    QStringList Shown() { return Main->Image1->Picture().TraceLines(); }
    // The picture a button draws with the given field texts.
    QStringList Drawn(QPushButton* button, const QString& scale, const QString& angle)
    {
        Main->Panel1->cbScale->setEditText(scale);
        Main->Panel1->cbRotate->setEditText(angle);
        button->click();
        return Shown();
    }
};

TEST_F(PreviewButtons, ASymbolWithoutSizeIsRefusedAndAZeroSizeSaysSo)
{
    struct TCase {
        int32_t Length;
        int32_t Height;
        bool Message;
    };
    const TCase cases[] = {{0, 100, true}, {200, 0, true}, {-1, 0, true}, {200, -5, false}, {-200, 100, false}};
    const QStringList editView = Shown();
    for (const TCase& c : cases) {
        for (QPushButton* button :
             {Main->Panel1->BitBtn4, Main->Panel1->BitBtn5, Main->Panel1->BitBtn1, Main->Panel1->BitBtn3}) {
            SCOPED_TRACE(QString("%1 x %2, %3").arg(c.Length).arg(c.Height).arg(button->text()).toStdString());
            Symbol(Tick).Length = c.Length;
            Symbol(Tick).Height = c.Height;
            Prompts.Messages.clear();
            button->click();
            EXPECT_EQ(Prompts.Messages, c.Message ? QStringList{U("Не заданы размеры примитива !")} : QStringList{});
            EXPECT_TRUE(Prompts.Errors.isEmpty());
            EXPECT_EQ(Shown(), editView);
            EXPECT_FALSE(QFile::exists("line.wmf"));
        }
    }
}

TEST_F(PreviewButtons, TheEmptyLastCellDrawsNothing)
{
    Main.reset();
    Open(MakeLibrary(3));
    Choose(3);  // the fourth cell of a three-symbol library
    const QStringList editView = Shown();
    for (QPushButton* button :
         {Main->Panel1->BitBtn4, Main->Panel1->BitBtn5, Main->Panel1->BitBtn1, Main->Panel1->BitBtn3})
        button->click();
    EXPECT_EQ(Shown(), editView);
    EXPECT_TRUE(Prompts.Messages.isEmpty());
    EXPECT_FALSE(QFile::exists("line.wmf"));
}

TEST_F(PreviewButtons, TheFirstEightIndicesFillTheFigureWithTheStandardHatchInBlack)
{
    const char* const hatches[] = {"clear/16777215", "solid/0",     "bdiagonal/0",  "fdiagonal/0",
                                   "cross/0",        "diagcross/0", "horizontal/0", "vertical/0"};
    for (int32_t index = 0; index < 8; ++index) {
        Choose(index);
        for (QPushButton* button : {Main->Panel1->BitBtn4, Main->Panel1->BitBtn5}) {
            SCOPED_TRACE(QString("%1 %2").arg(index).arg(button->text()).toStdString());
            const QStringList lines = Drawn(button, "3", "45");
            // The white sheet, then the figure: the symbol itself is not drawn.
            ASSERT_EQ(lines.size(), 2);
            EXPECT_EQ(BrushOf(lines[1]), hatches[index]);
            EXPECT_EQ(GeometryOf(lines[1]), "3175,-3043;7938,-3043;21167,-7408;20373,-15266;21167,-20505;"
                                            "3175,-6615;3175,-3043");
        }
    }
    // From index 8 on, the symbol is the fill.
    Choose(Tick);
    EXPECT_GT(Drawn(Main->Panel1->BitBtn4, "1", "0").size(), 10);
    EXPECT_TRUE(BrushOf(Drawn(Main->Panel1->BitBtn5, "1", "0").last()).startsWith("pattern/"));
}

TEST_F(PreviewButtons, PointsPlaceTheSymbolOnEveryVertexTwiceOnTheFirst)
{
    const QStringList lines = Drawn(Main->Panel1->BitBtn3, "1", "0");
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(GeometryOf(lines[1]), "3075,-3053;3075,-3033;3275,-3033");  // at (120, 115) pixels
    EXPECT_EQ(lines[7], lines[1]);
}

TEST_F(PreviewButtons, ScaleAndAngleAreReadLoosely)
{
    // Compared as shown: the pattern fill's tile is not in the trace.
    const auto drawn = [&](QPushButton* button, const QString& scale, const QString& angle) {
        Drawn(button, scale, angle);
        return Main->Image1->Rendered().copy();
    };
    for (QPushButton* button :
         {Main->Panel1->BitBtn4, Main->Panel1->BitBtn5, Main->Panel1->BitBtn1, Main->Panel1->BitBtn3}) {
        SCOPED_TRACE(button->text().toStdString());
        const QImage plain = drawn(button, "1", "0");
        const QImage half = drawn(button, "2,5", "0");
        EXPECT_NE(half, plain);
        EXPECT_EQ(drawn(button, "2.5", "0"), half);
        EXPECT_EQ(drawn(button, "", "0"), plain);
        // One of the rotate list's empty items gives the angle 0.
        Main->Panel1->cbRotate->setCurrentIndex(7);
        ASSERT_EQ(Main->Panel1->cbRotate->currentText(), "");
        button->click();
        EXPECT_EQ(Main->Image1->Rendered(), plain);
        // Turned, the points and both fills change; the line style has no angle.
        EXPECT_EQ(drawn(button, "1", "90") == plain, button == Main->Panel1->BitBtn1);
    }
    // Typed values stay as typed: "15" is not completed to the list's "150".
    Main->Panel1->cbRotate->lineEdit()->selectAll();
    QTest::keyClicks(Main->Panel1->cbRotate->lineEdit(), "15");
    EXPECT_EQ(Main->Panel1->cbRotate->currentText(), "15");
}

TEST_F(PreviewButtons, ThePreviewStaysUntilTheNextRedrawAndIsSavedAsLineWmf)
{
    const QStringList editView = Shown();
    const QStringList line = Drawn(Main->Panel1->BitBtn1, "1", "0");
    EXPECT_NE(line, editView);
    const QByteArray first = FileBytes("line.wmf");
    EXPECT_EQ(first.left(4).toHex(), "d7cdc69a");  // the placeable key 9AC6CDD7
    const std::optional<TMetafile> loaded = TMetafile::LoadFromWmf("line.wmf");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->WidthHmm(), Main->Image1->Picture().WidthHmm());

    // Another preview replaces the file whole.
    Drawn(Main->Panel1->BitBtn3, "1", "0");
    const QByteArray second = FileBytes("line.wmf");
    EXPECT_EQ(second.left(4).toHex(), "d7cdc69a");
    EXPECT_NE(second, first);

    Main->SwitchToSymbol(Tick);
    EXPECT_EQ(Shown(), editView);
    EXPECT_EQ(FileBytes("line.wmf"), second);
}

TEST_F(PreviewButtons, AFailedDrawingSavesNothingAndAFailedWriteIsReported)
{
    const QStringList points = Drawn(Main->Panel1->BitBtn3, "1", "0");
    const QByteArray saved = FileBytes("line.wmf");
    // A scale text with no number in it is a conversion error: the edit view
    // shows the picture as far as it got, the white ground every preview
    // starts with, and "line.wmf" stays.
    const QStringList ground = Drawn(Main->Panel1->BitBtn3, ",", "0");
    ASSERT_EQ(Prompts.Errors.size(), 1);
    ASSERT_FALSE(ground.isEmpty());
    ASSERT_LT(ground.size(), points.size());
    EXPECT_EQ(ground, points.mid(0, ground.size()));
    EXPECT_EQ(FileBytes("line.wmf"), saved);

    // "line.wmf" cannot be written: the drawing is shown, the failure said.
    Prompts.Errors.clear();
    ASSERT_TRUE(QFile::remove("line.wmf"));
    ASSERT_TRUE(QDir().mkdir("line.wmf"));
    const QStringList line = Drawn(Main->Panel1->BitBtn1, "1", "0");
    EXPECT_NE(line, points);
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_TRUE(Prompts.Errors[0].contains("line.wmf")) << Prompts.Errors[0].toStdString();
    EXPECT_TRUE(QFileInfo("line.wmf").isDir());
}

}  // namespace

// On a full disk "line.wmf" and "tmp.wmf" keep their earlier pictures byte
// for byte, and the error box of the preview names the cause.
TEST_F(PreviewButtons, AFullDiskKeepsLineWmfAndTmpWmf)
{
    TSmallDisk disk(512);
    if (!disk.Ok())
        GTEST_SKIP() << disk.Reason().toStdString();
    QDir::setCurrent(disk.Path());
    Main->SwitchToSymbol(Tick);
    Drawn(Main->Panel1->BitBtn3, "1", "0");
    const QByteArray line = FileBytes("line.wmf"), tmp = FileBytes("tmp.wmf");
    ASSERT_FALSE(line.isEmpty());
    ASSERT_FALSE(tmp.isEmpty());
    ASSERT_TRUE(Prompts.Errors.isEmpty());

    ASSERT_TRUE(disk.Fill());
    Drawn(Main->Panel1->BitBtn1, "1", "0");
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_TRUE(Prompts.Errors[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << Prompts.Errors[0].toStdString();
    Main->SwitchToSymbol(Tick);  // rewrites the scratch picture, or tries to
    EXPECT_EQ(FileBytes("line.wmf"), line);
    EXPECT_EQ(FileBytes("tmp.wmf"), tmp);
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden).size(), 3) << "no part files left";
    QDir::setCurrent(Dir.path());
}
