#include "DrawGrid.h"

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

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!Grid.DrawCellHandler)
            return;
        painter->save();
        painter->setClipRect(option.rect);
        Grid.DrawCellHandler(*painter, index.column(), index.row(), option.rect,
                             option.state.testFlag(QStyle::State_Selected));
        painter->restore();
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
    setSelectionMode(QAbstractItemView::SingleSelection);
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
