#include "editor/DrawGrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>

Qt::ItemFlags TDrawGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TDrawGridModel::SetSize(int rows, int columns)
{
    if (rows == Rows && columns == Columns)
        return;
    beginResetModel();
    Rows = rows;
    Columns = columns;
    endResetModel();
}

class TDrawGridDelegate : public QStyledItemDelegate {
public:
    TDrawGridDelegate(TDrawGrid& grid) : QStyledItemDelegate(&grid), Grid(grid) {}

    // The background as a Windows grid paints it: selected cells in the
    // highlight colour, whether or not the grid has focus, except the current
    // cell while the grid has focus, which gets a dotted focus frame instead
    // (drawn over the cell's picture).
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool focused = Grid.hasFocus() && index == Grid.currentIndex();
        const bool highlighted = option.state.testFlag(QStyle::State_Selected) && !focused;
        painter->fillRect(option.rect,
                          option.palette.color(QPalette::Active, highlighted ? QPalette::Highlight : QPalette::Base));
        if (Grid.DrawCellHandler) {
            painter->save();
            painter->setClipRect(option.rect);
            Grid.DrawCellHandler(*painter, index.column(), index.row(), option.rect, highlighted);
            painter->restore();
        }
        if (focused) {
            painter->save();
            QPen pen(option.palette.color(QPalette::Active, QPalette::Text), 1, Qt::DotLine);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return {Grid.CellWidth, Grid.CellHeight};
    }

private:
    TDrawGrid& Grid;
};

TDrawGrid::TDrawGrid(int cellWidth, int cellHeight, QWidget* parent)
    : QTableView(parent), Model(this), CellWidth(cellWidth), CellHeight(cellHeight)
{
    setModel(&Model);
    setItemDelegate(new TDrawGridDelegate(*this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A section holds the cell and the grid line after it.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(cellWidth + 1);
    verticalHeader()->setDefaultSectionSize(cellHeight + 1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);  // the range selection of a grid
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setShowGrid(true);
    setTabKeyNavigation(false);
    setCurrentIndex(Model.index(0, 0));
}

void TDrawGrid::SetRowCount(int rows)
{
    const int row = Row();
    const int col = Col();
    Model.SetSize(std::max(rows, 0), Model.columnCount());
    // The current cell survives a resize where it still exists, without
    // counting as a move.
    QSignalBlocker block(this);
    const int keepRow = std::clamp(row, 0, std::max(RowCount() - 1, 0));
    const int keepCol = std::clamp(col, 0, std::max(ColCount() - 1, 0));
    selectionModel()->setCurrentIndex(Model.index(keepRow, keepCol), QItemSelectionModel::ClearAndSelect);
}

void TDrawGrid::SetColCount(int columns)
{
    Model.SetSize(Model.rowCount(), std::max(columns, 0));
}

int TDrawGrid::Row() const
{
    return currentIndex().isValid() ? currentIndex().row() : 0;
}

int TDrawGrid::Col() const
{
    return currentIndex().isValid() ? currentIndex().column() : 0;
}

void TDrawGrid::SetRow(int row)
{
    const QModelIndex index = Model.index(row, Col());
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void TDrawGrid::SetCol(int column)
{
    const QModelIndex index = Model.index(Row(), column);
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void TDrawGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid() && current != previous && !signalsBlocked())
        emit Click();
}

// A click on the cell that is already current moves nothing but still
// counts as a click. The right button only opens the context menu.
void TDrawGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    const QModelIndex before = currentIndex();
    QTableView::mousePressEvent(event);
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && hit.isValid() && hit == before && hit == currentIndex())
        emit Click();
}

// A drag extends the selected range over the cells it crosses, while the
// current cell, and so the symbol shown, stays the one pressed: showing
// every cell crossed would redraw the edit view for each.
void TDrawGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPersistentModelIndex pressed = currentIndex();
    QSignalBlocker block(this);  // no Click for the cells crossed
    QTableView::mouseMoveEvent(event);
    if (pressed.isValid() && currentIndex() != pressed)
        selectionModel()->setCurrentIndex(pressed, QItemSelectionModel::NoUpdate);
}
