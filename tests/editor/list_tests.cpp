// The symbol list: row count, thumbnails (fit, centring, degenerate frames,
// refresh after a change) and the red cross of marked symbols.
#include "editor/DrawGrid.h"
#include "tests/editor/LibraryFixtures.h"
#include "tests/editor/ScriptedPrompts.h"
#include "editor/TMain.h"
#include "editor/editing/Thumbnail.h"
#include "tests/editor/WindowTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The box of the pixels that are not transparent.
QRect Inked(const QImage& image)
{
    // Starts as a null rectangle and unites with one 1 x 1 square per inked pixel, so a fully
    // transparent image returns null and callers can test isNull().
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(Thumbnail, FillsTheCellWithTheLongerSideAndCentresTheOrigin)
{
    // The frame is 800 x 400 and the cell 50 x 50: the longer side fits at 50 / 800 = 1/16, which
    // leaves 400 / 16 = 25 pixels of height. Pixels 0 to 49 have their middle at 24.5; the
    // tolerances leave room for rounding and pen width.
    TGisSymbols lib = MakeLibrary(2);
    // Twice as long as high, drawn exactly over its nominal frame.
    lib.Items[1] =
        MakeSymbol("wide", 800, 400, 1, {MakeStroke(skRectangle, {{-400, -200}, {400, 200}}, 0xFF, 0, 0, 0xFF)});
    const QRect box = Inked(RenderThumbnail(lib, 1, 50, 50));
    EXPECT_GE(box.width(), 49);
    EXPECT_NEAR(box.height(), 25, 2);
    EXPECT_NEAR(box.center().y(), 24.5, 1.5);
    EXPECT_NEAR(box.center().x(), 24.5, 1.5);
}

TEST(Thumbnail, SymbolZeroShowsNothing)
{
    const TGisSymbols lib = MakeLibrary(2);
    EXPECT_TRUE(Inked(RenderThumbnail(lib, 0, 50, 50)).isNull());
    // The same library does draw symbol 1, so the blank above comes from the index and not from a
    // renderer that draws nothing.
    EXPECT_FALSE(Inked(RenderThumbnail(lib, 1, 50, 50)).isNull());
}

TEST(Thumbnail, AFrameWithoutSizeIsMeasuredByTheStrokes)
{
    TGisSymbols lib = MakeLibrary(3);
    // One side zero and the other negative: neither counts as a size.
    lib.Items[1].Length = 0;
    lib.Items[1].Height = -5;
    const TThumbnailLayout layout = ThumbnailLayout(lib.Items[1], 50, 50);
    ASSERT_TRUE(layout.Valid);
    const QRect box = Inked(RenderThumbnail(lib, 1, 50, 50));
    EXPECT_GE(box.width(), 45);  // the square fills the cell
    // Nothing to measure at all: nothing drawn, no failure.
    lib.Items[2].Length = lib.Items[2].Height = 0;
    // The stroke count is a field of its own beside the vector, so both are emptied together.
    lib.Items[2].Strokes.clear();
    lib.Items[2].StrokeCount = 0;
    EXPECT_FALSE(ThumbnailLayout(lib.Items[2], 50, 50).Valid);
    EXPECT_TRUE(Inked(RenderThumbnail(lib, 2, 50, 50)).isNull());
}

// A drawing finer than one pixel of the cell, or without extent across one
// axis, is enlarged to the cell: never a blank thumbnail.
TEST(Thumbnail, ADrawingFinerThanAPixelIsStillDrawn)
{
    struct TCase {
        const char* What;
        int32_t Length, Height;
        TGisStroke Stroke;
    };
    const TCase cases[] = {
        {"a frame and strokes of a fraction of a pixel", 5, 5, MakeStroke(skPolyline, {{-1, 0}, {1, 0}}, 0)},
        {"no frame, strokes of a fraction of a pixel", 0, 0, MakeStroke(skPolyline, {{-2, -2}, {2, 2}}, 0)},
        {"no frame, a straight line", 0, 0, MakeStroke(skPolyline, {{-300, 0}, {300, 0}}, 0)},
        {"a frame without height, a tiny square", 5, 0, SquareStroke(4, 0xFF)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TGisSymbols lib = MakeLibrary(2);
        lib.Items[1] = MakeSymbol("fine", c.Length, c.Height, 1, {c.Stroke});
        // A fatal failure here leaves the whole test, so later cases do not run; the trace names
        // the case that failed.
        ASSERT_TRUE(ThumbnailLayout(lib.Items[1], 50, 50).Valid);
        const QRect box = Inked(RenderThumbnail(lib, 1, 50, 50));
        EXPECT_FALSE(box.isNull());
        EXPECT_TRUE(QRect(0, 0, 50, 50).contains(box));
    }
}

class SymbolList : public TWindowTest<> {
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the code below would go on with a window that may not exist.
        if (HasFatalFailure())
            return;
        Prompts.OpenAnswers.push_back(std::nullopt);
        ShowWindow(1000, 700);
    }
    void Use(TGisSymbols lib)
    {
        // The library is replaced outside any edit scope, so no step announces the change; the
        // thumbnails and the row count have to be refreshed by hand.
        Main->Document.SymbolLibrary = std::move(lib);
        Main->InvalidateThumbnails();
        Main->SetSymbolRowCount();
    }
    // The cell as the grid paints it now.
    QImage Cell(int row, int col)
    {
        // visualRect gives viewport coordinates, which is why the viewport and not the grid is
        // grabbed. RGB32 makes each pixel opaque, so it compares equal to a qRgb value.
        const QRect r = Main->DrawGrid1->visualRect(Main->DrawGrid1->model()->index(row, col));
        return Main->DrawGrid1->viewport()->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(SymbolList, RowsAreHalfTheCountRoundedUpAndAtLeastOne)
{
    const int cases[][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 3}, {6, 3}, {41, 21}};
    for (const auto& c : cases) {
        Use(MakeLibrary(c[0]));
        EXPECT_EQ(Main->DrawGrid1->RowCount(), c[1]) << c[0] << " symbols";
        EXPECT_EQ(Main->DrawGrid1->ColCount(), 2);
    }
}

TEST_F(SymbolList, MarkedSymbolsAreCrossedOutInRed)
{
    Use(MakeLibrary(4));
    // Two columns put symbol 3 at row 1, column 1. Symbol 0 has no thumbnail, yet its cross must
    // still show.
    Main->Document.DeletedSymbols.Indices = {0, 3};
    const QRgb red = qRgb(255, 0, 0);
    for (auto [row, col, marked] : {std::tuple{0, 0, true}, {0, 1, false}, {1, 1, true}}) {
        const QImage cell = Cell(row, col);
        // Both samples lie a quarter of the way along, one on each diagonal and away from the
        // crossing point, so a missing arm is noticed. With a shorter side of 51, n is 50 and the
        // points are (12, 12) and (12, 38).
        const int n = std::min(cell.width(), cell.height()) - 1;
        EXPECT_EQ(cell.pixel(n / 4, n / 4) == red, marked) << row << "," << col;
        EXPECT_EQ(cell.pixel(n / 4, n - n / 4) == red, marked) << row << "," << col;
    }
}

TEST_F(SymbolList, AThumbnailIsRedrawnAfterEveryEditOfItsSymbol)
{
    Use(MakeLibrary(4));
    auto centre = [&] {
        const QImage cell = Cell(1, 0);  // symbol 2
        return QColor(cell.pixel(cell.width() / 2, cell.height() / 2));
    };
    // This first grab also has the old thumbnail drawn before the edit, so a stale picture would
    // show up in the checks below.
    EXPECT_EQ(centre(), QColor(0x30, 0, 0));
    Main->SwitchToSymbol(2);
    {
        // Every command edits inside a scope; its step names the symbol.
        TEditScope edit(Main->Document, QStringLiteral("test"));
        TGisStroke& square = Main->Document.SymbolLibrary.Items[2].Strokes[0];
        square.PenColor = square.BrushColor = 0x00FF00;
    }
    // The step is recorded when the scope closes, so the cell is grabbed only after the brace.
    // Nothing here calls InvalidateThumbnails: edit, undo and redo must each refresh the picture
    // themselves.
    EXPECT_EQ(centre(), QColor(0, 0xFF, 0));
    Main->EditUndo();
    EXPECT_EQ(centre(), QColor(0x30, 0, 0));
    Main->EditRedo();
    EXPECT_EQ(centre(), QColor(0, 0xFF, 0));
}

}  // namespace
