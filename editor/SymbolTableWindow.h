// "Таблица символов": the library as a table beside the editor, one row per
// symbol, sorted by any column and filtered by a typed text; a double-click
// shows the symbol, and the form below sets the group, kind or scale range
// of every selected row at once.
#pragma once

#include "editor/editing/SymbolFieldsStep.h"
#include "library/GisMapTypes.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
struct TDeletionMarks;
class TSymbolTableFilter;
class TSymbolTableModel;

class TSymbolTableWindow : public QDialog {
    Q_OBJECT
public:
    TSymbolTableWindow(const TGisSymbols& library, const TDeletionMarks& marks, QWidget* parent = nullptr);

    // The library or its marks changed.
    void Reload();
    // The symbols of the selected rows, by index, ascending.
    std::vector<int32_t> SelectedSymbols() const;
    // The fields the form sets; false with the reason shown when a field is
    // not a number or nothing is asked.
    bool ReadEdit(TSymbolFieldsEdit& edit);
    void ShowOutcome(const QString& text, bool failed);

    TSymbolTableModel* Model = nullptr;
    TSymbolTableFilter* Filter = nullptr;
    QTableView* Table = nullptr;
    QLineEdit* FilterField = nullptr;
    QPushButton* DuplicatesButton = nullptr;  // "Повторяющиеся коды", checkable
    QComboBox* GroupBox = nullptr;  // item 0 "не менять", then the groups
    QComboBox* KindBox = nullptr;  // item 0 "не менять", then the kinds
    QLineEdit* ScaleFromField = nullptr;  // empty: not changed
    QLineEdit* ScaleToField = nullptr;
    QPushButton* ApplyButton = nullptr;
    QLabel* StatusLabel = nullptr;

signals:
    void ShowSymbolRequested(int32_t index);
    void ApplyRequested();
};
