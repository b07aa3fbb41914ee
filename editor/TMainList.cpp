// The symbol list: two thumbnails to a row, crossed out in red when marked
// as deleted; choosing a cell shows its symbol.
#include "editor/TMain.h"

#include "render/canvas/Color.h"
#include "editor/DrawGrid.h"
#include "editor/editing/Thumbnail.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kColumns = 2;
// TColor keeps red in its low byte, so this value is red, not blue.
constexpr TColor kDeletedCrossColor = 0x0000FF;

}  // namespace

void TMain::SetSymbolRowCount()
{
    const int32_t count = std::max<int32_t>(Document.SymbolLibrary.Count, 0);
    DrawGrid1->SetColCount(kColumns);
    // Rounds up for an odd count: 5 symbols give 2 + 1 = 3 rows. Adding the remainder rounds
    // correctly only for two columns. An empty library keeps one blank row.
    DrawGrid1->SetRowCount(std::max(count / kColumns + count % kColumns, 1));
    RefreshSymbolTable();
}

void TMain::DrawGrid1DrawCell(QPainter& painter, int column, int row, const QRect& rect, bool /*selected*/)
{
    const int32_t index = row * kColumns + column;
    // The last cell of an odd count has no symbol and stays blank.
    if (index < 0 || index >= Document.SymbolLibrary.Count || std::size_t(index) >= Document.SymbolLibrary.Items.size())
        return;

    if (Thumbnails.size() < Document.SymbolLibrary.Items.size())
        Thumbnails.resize(Document.SymbolLibrary.Items.size());
    QImage& thumbnail = Thumbnails[std::size_t(index)];
    // A null image marks a thumbnail not drawn yet or invalidated; a resized cell also renders
    // anew.
    if (thumbnail.isNull() || thumbnail.size() != rect.size())
        thumbnail = RenderThumbnail(Document.SymbolLibrary, index, rect.width(), rect.height());
    painter.drawImage(rect.topLeft(), thumbnail);

    // The cross goes over the cached picture, not into it, so changing the mark needs only a
    // repaint.
    if (Document.DeletedSymbols.IsMarked(index)) {
        painter.setPen(ToQColor(kDeletedCrossColor));
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        painter.drawLine(rect.bottomLeft(), rect.topRight());
    }
    DrawCompareMark(painter, index, rect);
}

void TMain::DrawGrid1Click()
{
    SwitchToSymbol(CurrentCellSymbol());
}

int32_t TMain::CurrentCellSymbol() const
{
    return DrawGrid1->Row() * kColumns + DrawGrid1->Col();
}

void TMain::SelectListCell(int32_t index)
{
    if (index < 0)
        return;
    // Blocked signals keep the half-moved cell between SetRow and SetCol from reaching
    // DrawGrid1Click as a choice.
    QSignalBlocker block(DrawGrid1);
    DrawGrid1->SetRow(index / kColumns);
    DrawGrid1->SetCol(index % kColumns);
    DrawGrid1->scrollTo(DrawGrid1->currentIndex());
}

void TMain::InvalidateThumbnail(int32_t index)
{
    // An index past the cache has no picture to drop.
    if (index >= 0 && std::size_t(index) < Thumbnails.size())
        Thumbnails[std::size_t(index)] = QImage();
}

void TMain::InvalidateThumbnails()
{
    Thumbnails.clear();
}
