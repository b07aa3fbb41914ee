// "Проверка": the problems of the library in a window beside the editor, one
// row each (the sign, the stroke, the sentence). A double-click asks the main
// window to show that sign with the stroke selected.
#pragma once

#include "upkeep/LibraryChecks.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QLabel;
class QTableWidget;

class TCheckWindow : public QDialog {
    Q_OBJECT
public:
    explicit TCheckWindow(QWidget* parent = nullptr);

    // Shows `problems` of `library` (kept only as the rows' texts).
    void Fill(const TGisSymbols& library, const std::vector<TProblem>& problems);

    QTableWidget* Table = nullptr;
    QLabel* Summary = nullptr;

signals:
    // The sign and the stroke of the row double-clicked (stroke -1: the sign
    // as a whole).
    void ProblemChosen(int32_t symbolIndex, int32_t strokeIndex);
};
