// TDrawGrid: a grid of equal cells whose painting is left to its owner, as
// the symbol list needs it: the grid paints each cell's default background
// (the highlight colour for selected cells, except the current cell while
// the grid has focus, which gets only a focus frame), then calls DrawCell;
// Click runs after a click on a cell and whenever the current cell moves, by
// the keyboard or by a command. A drag (or Shift with the keyboard or a
// click) extends the selected range; a drag keeps the current cell where the
// press happened.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class QPainter;

class TDrawGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Columns; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void SetSize(int rows, int columns);

private:
    int Rows = 1;
    int Columns = 1;
};

class TDrawGrid : public QTableView {
    Q_OBJECT
public:
    // Paints one cell over its default background. `rect` has the cell's
    // size, `selected` tells whether it is drawn as selected.
    using TDrawCell = std::function<void(QPainter& painter, int column, int row, const QRect& rect, bool selected)>;

    TDrawGrid(int cellWidth, int cellHeight, QWidget* parent = nullptr);

    void SetDrawCell(TDrawCell draw) { DrawCellHandler = std::move(draw); }

    int RowCount() const { return Model.rowCount(); }
    int ColCount() const { return Model.columnCount(); }
    void SetRowCount(int rows);
    void SetColCount(int columns);

    int Row() const;
    int Col() const;
    // Moves the current cell; a move runs Click.
    void SetRow(int row);
    void SetCol(int column);

    // Repaints every cell.
    void Repaint() { viewport()->update(); }

signals:
    void Click();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    friend class TDrawGridDelegate;
    TDrawGridModel Model;
    TDrawCell DrawCellHandler;
    int CellWidth;
    int CellHeight;
};
