/*
 * Shows a list of problems as table rows and reports which one the user picks. Fill writes the
 * sign and stroke indexes into the first cell of each row, and a double-click reads them back and
 * emits ProblemChosen. The library itself is not kept, so the indexes match it only while its
 * signs and strokes keep their order.
 */
#include "editor/CheckWindow.h"

#include "library/SymbolLists.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Where a row's sign and stroke are kept.
constexpr int SymbolRole = Qt::UserRole;
constexpr int StrokeRole = Qt::UserRole + 1;

}  // namespace

TCheckWindow::TCheckWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("CheckWindow");
    setWindowTitle(QStringLiteral("Проверка"));
    setModal(false);
    resize(720, 360);
    Summary = new QLabel(this);
    Table = new QTableWidget(0, 3, this);
    Table->setObjectName("CheckTable");
    Table->setHorizontalHeaderLabels({QStringLiteral("Знак"), QStringLiteral("Объект"), QStringLiteral("Замечание")});
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->verticalHeader()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Summary);
    layout->addWidget(Table);
    // The indexes live in column 0 alone, so that cell is read whichever column was clicked.
    connect(Table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        const QTableWidgetItem* item = Table->item(row, 0);
        if (item)
            emit ProblemChosen(item->data(SymbolRole).toInt(), item->data(StrokeRole).toInt());
    });
}

void TCheckWindow::Fill(const TGisSymbols& library, const std::vector<TProblem>& problems)
{
    // Going through zero rows deletes the previous items, so nothing of an earlier fill carries
    // over.
    Table->setRowCount(0);
    Table->setRowCount(int(problems.size()));
    for (int row = 0; row < int(problems.size()); ++row) {
        const TProblem& p = problems[size_t(row)];
        // The problems must come from this same library, as their sign indexes are used here
        // unchecked.
        const TGisSymbol& sign = library.Items[size_t(p.SymbolIndex)];
        const QString name = SymbolNameText(sign).simplified();
        // The name is substituted last, so a "%1" inside it is not taken for a placeholder.
        auto* signItem = new QTableWidgetItem(QString("%1 (%2) %3").arg(p.SymbolIndex).arg(sign.Code).arg(name));
        signItem->setData(SymbolRole, p.SymbolIndex);
        signItem->setData(StrokeRole, p.StrokeIndex);
        Table->setItem(row, 0, signItem);
        // A negative stroke index means the sign as a whole and leaves the cell blank.
        Table->setItem(row, 1, new QTableWidgetItem(p.StrokeIndex >= 0 ? QString::number(p.StrokeIndex) : QString()));
        Table->setItem(row, 2, new QTableWidgetItem(p.Text + " [" + p.Rule + "]"));
    }
    Table->resizeColumnToContents(0);
    Table->resizeColumnToContents(1);
    Summary->setText(problems.empty() ? QStringLiteral("Замечаний нет.")
                                      : QStringLiteral("Замечаний: %1").arg(problems.size()));
}
