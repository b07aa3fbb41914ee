// "Правка знаков": the batch edits (scale, recolour, renumber, group) typed
// in a window beside the editor and applied to the signs chosen in the list.
// Text that is not an edit is said in the window itself.
#pragma once

#include "upkeep/BatchEdits.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TBatchEditWindow : public QDialog {
    Q_OBJECT
public:
    explicit TBatchEditWindow(QWidget* parent = nullptr);

    // The edits the fields describe; false with the reason shown in
    // ErrorLabel when a field is not one or nothing is asked.
    bool ReadEdits(TBatchEdits& edits);
    // Shows what an applied edit did (or why it was refused).
    void ShowOutcome(const QString& text, bool failed);

    QLineEdit* ScaleField = nullptr;
    QLineEdit* RecolourField = nullptr;
    QLineEdit* RenumberField = nullptr;
    QComboBox* GroupBox = nullptr;  // item 0 "не менять", then the groups
    QPushButton* ApplyButton = nullptr;
    QLabel* ErrorLabel = nullptr;

signals:
    void ApplyRequested();
};
