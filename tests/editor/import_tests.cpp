// "Импорт рисунка…" (Ctrl+I) adds an SVG's strokes to the shown symbol as
// one undoable step, selected; "Импорт символов…" adds a foreign file's
// symbols at the end of the library, codes kept apart; bad files are said
// and change nothing.
#include "tests/editor/SymbolWindowFixture.h"

#include "render/export/QgisStyle.h"
#include "library/SymbolLists.h"

#include <QAction>
#include <QFile>
#include <QTest>

namespace {

// Returns the full path for use as a dialog answer. The local `QFile` closes on return, so the
// bytes are on disk before an import reads them. The check is an EXPECT because ASSERT cannot be
// used in a function that returns a value.
QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Ten millimetres across ten units, so one unit is one millimetre. The dashes are there to provoke
// the message checked below.
const QByteArray Drawing = "<svg xmlns='http://www.w3.org/2000/svg' width='10mm' height='10mm' viewBox='0 0 10 10'>"
                           "<rect x='1' y='1' width='4' height='4' fill='red'/>"
                           "<path d='M0 10 L10 0' stroke='blue' stroke-width='0.5' stroke-dasharray='1 1'/></svg>";

}  // namespace

TEST_F(SymbolWindow, ImportDrawingAddsSelectedStrokesAsOneStep)
{
    Open(MakeLibrary(3));
    Main->SwitchToSymbol(1);
    const std::size_t before = Main->Document.SymbolLibrary.Items[1].Strokes.size();
    Prompts.OpenAnswers = {Write(Dir, "sign.svg", Drawing)};
    QTest::keyClick(Main.get(), Qt::Key_I, Qt::ControlModifier);

    // The queued answer is used up when the dialog asks, which shows that the shortcut reached it.
    ASSERT_TRUE(Prompts.OpenAnswers.empty()) << "Ctrl+I opens the dialog";
    const TGisSymbol& symbol = Main->Document.SymbolLibrary.Items[1];
    ASSERT_EQ(symbol.Strokes.size(), before + 2);
    EXPECT_EQ(symbol.Strokes[before].Kind, skRectangle);
    // Coordinates are hundredths of a millimetre from the drawing's centre at (5, 5), with y
    // pointing up. The corner (1, 1) becomes (-400, 400) and (5, 5) becomes (0, 0); likewise the
    // 0.5 pen gives a width of 50.
    EXPECT_EQ(symbol.Strokes[before].Points, (std::vector<TPoint>{{-400, 400}, {0, 0}}));
    // Red is in the low byte of the colour.
    EXPECT_EQ(symbol.Strokes[before].BrushColor, 0x0000FF);
    EXPECT_EQ(symbol.Strokes[before + 1].PenWidth, 50);
    EXPECT_EQ(Main->Document.Selection.Items.size(), 2u);
    EXPECT_TRUE(Prompts.Errors.isEmpty());
    // The dashes were named.
    ASSERT_EQ(Prompts.Messages.size(), 1);
    EXPECT_TRUE(Prompts.Messages[0].contains("dashed")) << Prompts.Messages[0].toStdString();

    // A single undo has to remove both strokes.
    Main->EditUndo();
    EXPECT_EQ(Main->Document.SymbolLibrary.Items[1].Strokes.size(), before);
    Main->EditRedo();
    EXPECT_EQ(Main->Document.SymbolLibrary.Items[1].Strokes.size(), before + 2);
}

TEST_F(SymbolWindow, ImportSymbolsAppendsThemWithFreeCodesAsOneStep)
{
    Open(MakeLibrary(2));
    // A style of two symbols whose codes the library already holds.
    TGisSymbols other = MakeLibrary(2);
    // Both libraries come from `MakeLibrary(2)`, so every imported code collides and has to be
    // replaced by the next free ones, 103 and 104.
    const QString style = Write(Dir, "style.xml", QgisStyleXml(other, {0, 1}));
    Prompts.OpenAnswers = {style};
    Main->NImportSymbols->trigger();

    ASSERT_TRUE(Prompts.Errors.isEmpty()) << Prompts.Errors.join('\n').toStdString();
    ASSERT_EQ(Main->Document.SymbolLibrary.Items.size(), 4u);
    EXPECT_EQ(SymbolNameText(Main->Document.SymbolLibrary.Items[2]), "sym0");
    EXPECT_EQ(Main->Document.SymbolLibrary.Items[2].Code, 103);
    EXPECT_EQ(Main->Document.SymbolLibrary.Items[3].Code, 104);
    EXPECT_EQ(Main->Document.SymbolLibrary.Items[2].Strokes.size(), other.Items[0].Strokes.size());
    EXPECT_TRUE(Prompts.OpenDialogsShown.back().Filter.contains("*.svg"));
    EXPECT_TRUE(Prompts.OpenDialogsShown.back().Filter.contains("*.xml"));

    // One undo takes both symbols out again.
    Main->EditUndo();
    EXPECT_EQ(Main->Document.SymbolLibrary.Items.size(), 2u);
}

TEST_F(SymbolWindow, ImportOfABadFileIsSaidAndChangesNothing)
{
    Open(MakeLibrary(2));
    Main->SwitchToSymbol(0);
    const TGisSymbols before = Main->Document.SymbolLibrary;
    // The element refers to itself, so following the reference without a check would not end.
    const QString loop =
        Write(Dir, "loop.svg", "<svg xmlns='http://www.w3.org/2000/svg'><use id='u' href='#u'/></svg>");
    // Well-formed XML that is not a symbol style, so the refusal has to come from its content.
    const QString page = Write(Dir, "page.xml", "<html/>");
    Prompts.OpenAnswers = {loop};
    Main->aImportDrawing->trigger();
    Prompts.OpenAnswers = {page};
    Main->NImportSymbols->trigger();
    // A cancelled dialog. It must pass silently, which is why three attempts give two errors.
    Prompts.OpenAnswers = {std::nullopt};
    Main->NImportSymbols->trigger();

    ASSERT_EQ(Prompts.Errors.size(), 2);
    EXPECT_TRUE(Prompts.Errors[0].contains("refers to itself")) << Prompts.Errors[0].toStdString();
    EXPECT_TRUE(Prompts.Errors[1].contains("page.xml")) << Prompts.Errors[1].toStdString();
    EXPECT_EQ(Main->Document.SymbolLibrary.Items.size(), before.Items.size());
    EXPECT_EQ(Main->Document.SymbolLibrary.Items[0].Strokes.size(), before.Items[0].Strokes.size());
}
