/*
 * Builds a modeless dialog with a filterable table of symbols above a form for changing several of
 * them at once. The view shows the proxy, which lies over the model, so a row taken from the table
 * must be mapped back before it names a symbol. The window does not change the library itself: a
 * double-click and the apply button just emit signals. Whoever answers ApplyRequested gets the
 * symbols from SelectedSymbols and the new values from ReadEdit, and calls Reload once the library
 * has changed.
 */
#include "editor/SymbolTableWindow.h"

#include "editor/SymbolTableModel.h"
#include "library/SymbolLists.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// A scale field: empty is "not changed", otherwise a decimal integer as the
// symbol panel takes it.
bool ReadScale(const QLineEdit* field, std::optional<int32_t>& value)
{
    // Empty text succeeds without touching value, so an unset value after success means "not
    // changed". " 500 " gives 500, while "12.5", "1:500" and 3000000000, which exceeds an int,
    // fail and also leave value alone.
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return true;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok)
        value = number;
    return ok;
}

}  // namespace

TSymbolTableWindow::TSymbolTableWindow(const TGisSymbols& library, const TDeletionMarks& marks, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("SymbolTableWindow");
    setWindowTitle(QStringLiteral("Таблица символов"));
    setModal(false);
    resize(900, 600);

    // Model and filter must get the same library, because the filter looks up the model's row
    // numbers in it directly. Both are children of the dialog and are deleted with it.
    Model = new TSymbolTableModel(library, marks, this);
    Filter = new TSymbolTableFilter(library, this);
    Filter->setSourceModel(Model);

    FilterField = new QLineEdit(this);
    FilterField->setObjectName("FilterField");
    FilterField->setPlaceholderText(QStringLiteral("Название, код или номер"));
    FilterField->setClearButtonEnabled(true);
    DuplicatesButton = new QPushButton(QStringLiteral("Повторяющиеся коды"), this);
    DuplicatesButton->setObjectName("DuplicatesButton");
    DuplicatesButton->setCheckable(true);

    Table = new QTableView(this);
    Table->setObjectName("Table");
    Table->setModel(Filter);
    Table->setSortingEnabled(true);
    // Enabling sorting applies whatever column the header has marked, so the order is set
    // explicitly. The first column sorts by symbol index, which opens the table in the library's
    // order.
    Table->sortByColumn(TSymbolTableModel::Thumbnail, Qt::AscendingOrder);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Values are changed through the form alone, which leaves the double-click free to show a
    // symbol.
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setIconSize(QSize(TSymbolTableModel::ThumbnailSide, TSymbolTableModel::ThumbnailSide));
    // With fixed heights a wrapped name would be cut off, so names stay on one line.
    Table->setWordWrap(false);
    // Fixed row heights: the view never measures ten thousand rows.
    Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A 32-pixel thumbnail and 4 pixels of room make each row 36 high.
    Table->verticalHeader()->setDefaultSectionSize(TSymbolTableModel::ThumbnailSide + 4);
    Table->verticalHeader()->hide();
    Table->horizontalHeader()->setStretchLastSection(false);
    Table->setColumnWidth(TSymbolTableModel::Thumbnail, 90);
    Table->setColumnWidth(TSymbolTableModel::Name, 260);

    GroupBox = new QComboBox(this);
    GroupBox->setObjectName("GroupBox");
    // This extra first item shifts the real values up by one, here and in KindBox; ReadEdit
    // subtracts it again.
    GroupBox->addItem(QStringLiteral("не менять"));
    GroupBox->addItems(SymbolGroupNames());
    KindBox = new QComboBox(this);
    KindBox->setObjectName("KindBox");
    KindBox->addItem(QStringLiteral("не менять"));
    KindBox->addItems(SymbolKindNames());
    ScaleFromField = new QLineEdit(this);
    ScaleFromField->setObjectName("ScaleFromField");
    ScaleToField = new QLineEdit(this);
    ScaleToField->setObjectName("ScaleToField");
    ApplyButton = new QPushButton(QStringLiteral("Применить"), this);
    ApplyButton->setObjectName("ApplyButton");
    StatusLabel = new QLabel(this);
    StatusLabel->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(FilterField, 1);
    top->addWidget(DuplicatesButton);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Группа"), GroupBox);
    form->addRow(QStringLiteral("Вид"), KindBox);
    auto* scale = new QHBoxLayout;
    scale->addWidget(ScaleFromField);
    scale->addWidget(new QLabel(QStringLiteral("до"), this));
    scale->addWidget(ScaleToField);
    form->addRow(QStringLiteral("Масштаб от"), scale);
    form->addRow(ApplyButton);
    form->addRow(StatusLabel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Table, 1);
    layout->addLayout(form);

    connect(FilterField, &QLineEdit::textChanged, Filter, &TSymbolTableFilter::SetText);
    // Releasing the button lifts the filter but leaves the table sorted by code.
    connect(DuplicatesButton, &QPushButton::toggled, this, [this](bool on) {
        Filter->SetDuplicateCodesOnly(on);
        // The symbols of one code stand together.
        if (on)
            Table->sortByColumn(TSymbolTableModel::Code, Qt::AscendingOrder);
    });
    connect(Table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The index belongs to the proxy: after sorting or filtering, the top row may be symbol
        // 41, and the signal must carry 41, not 0.
        const QModelIndex source = Filter->mapToSource(index);
        if (source.isValid())
            emit ShowSymbolRequested(source.row());
    });
    connect(ApplyButton, &QPushButton::clicked, this, &TSymbolTableWindow::ApplyRequested);
}

void TSymbolTableWindow::Reload()
{
    // The model goes first, so the proxy knows the current rows before the renewed set of shared
    // codes is applied to them.
    Model->Reload();
    // The set of shared codes is the library's as it stands now.
    if (Filter->DuplicateCodesOnly())
        Filter->SetDuplicateCodesOnly(true);
}

std::vector<int32_t> TSymbolTableWindow::SelectedSymbols() const
{
    std::vector<int32_t> chosen;
    // selectedRows gives one index per fully selected row, in no promised order. Rows hidden by
    // the filter are not part of the selection, so an edit cannot reach them.
    for (const QModelIndex& row : Table->selectionModel()->selectedRows())
        chosen.push_back(Filter->mapToSource(row).row());
    // A proxy index that maps to nothing yields row -1, which names no symbol. What remains is
    // sorted by symbol index whatever the table's order: 7, 2, 5 come back as 2, 5, 7.
    std::erase_if(chosen, [](int32_t i) { return i < 0; });
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

bool TSymbolTableWindow::ReadEdit(TSymbolFieldsEdit& edit)
{
    // Cleared first, so nothing from an earlier call stays in fields the form leaves unchanged.
    edit = {};
    // Item 0 and an empty choice (-1) both leave the group unset; item 3 stands for group 2.
    if (GroupBox->currentIndex() > 0)
        edit.Group = GroupBox->currentIndex() - 1;
    if (KindBox->currentIndex() > 0)
        edit.Kind = uint8_t(KindBox->currentIndex() - 1);
    // The group and kind are already filled in at this point, and a bad first scale leaves the
    // second unread, so after false the caller must not use edit.
    if (!ReadScale(ScaleFromField, edit.ScaleFrom) || !ReadScale(ScaleToField, edit.ScaleTo)) {
        ShowOutcome(QStringLiteral("Масштаб — целое число"), true);
        return false;
    }
    // A form left entirely at "not changed" is refused here, so true means there is at least one
    // field to set.
    if (edit.Empty()) {
        ShowOutcome(QStringLiteral("Нечего менять"), true);
        return false;
    }
    return true;
}

void TSymbolTableWindow::ShowOutcome(const QString& text, bool failed)
{
    StatusLabel->setText(text);
    // Success resets the style, otherwise the red of an earlier failure would stay on the new
    // message.
    StatusLabel->setStyleSheet(failed ? QStringLiteral("color: #b00000") : QString());
}
