/*
 * Builds a small form for batch edits and turns its fields into a TBatchEdits value. The window
 * applies nothing itself: the button only emits ApplyRequested, and whoever handles it calls
 * ReadEdits and reports back through ShowOutcome. Refused input goes through the same ShowOutcome,
 * so errors and results share one label.
 */
#include "editor/BatchEditWindow.h"

#include "upkeep/BatchEditText.h"
#include "library/SymbolLists.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TBatchEditWindow::TBatchEditWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("BatchEditWindow");
    setWindowTitle(QStringLiteral("Правка знаков"));
    // Not modal, so the choice of signs in the editor can change while the window stays open.
    setModal(false);
    ScaleField = new QLineEdit(this);
    ScaleField->setObjectName("ScaleField");
    ScaleField->setPlaceholderText("1.5 или 1/1.5");
    RecolourField = new QLineEdit(this);
    RecolourField->setObjectName("RecolourField");
    RecolourField->setPlaceholderText("255=0, 0=16777215");
    RenumberField = new QLineEdit(this);
    RenumberField->setObjectName("RenumberField");
    RenumberField->setPlaceholderText("101=1101, 102=1102");
    GroupBox = new QComboBox(this);
    GroupBox->setObjectName("GroupBox");
    // Has to be added before the groups, as ReadEdits takes index 0 for no change and subtracts
    // one from the others.
    GroupBox->addItem(QStringLiteral("не менять"));
    GroupBox->addItems(SymbolGroupNames());
    ApplyButton = new QPushButton(QStringLiteral("Применить к выбранным"), this);
    ApplyButton->setObjectName("ApplyButton");
    ErrorLabel = new QLabel(this);
    ErrorLabel->setWordWrap(true);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Масштаб"), ScaleField);
    form->addRow(QStringLiteral("Перекрасить"), RecolourField);
    form->addRow(QStringLiteral("Перенумеровать"), RenumberField);
    form->addRow(QStringLiteral("Группа"), GroupBox);
    form->addRow(ApplyButton);
    form->addRow(ErrorLabel);
    connect(ApplyButton, &QPushButton::clicked, this, &TBatchEditWindow::ApplyRequested);
}

bool TBatchEditWindow::ReadEdits(TBatchEdits& edits)
{
    // Clears what an earlier call left. A later refusal can still leave the fields parsed before
    // it filled in, so the caller should use the edits only when the result is true.
    edits = {};
    QString error;
    // Captures the error by reference, so it shows the text the failed parser has just written.
    const auto refuse = [&](const QString& field) {
        ShowOutcome(field + ": " + error, true);
        return false;
    };
    if (!ScaleField->text().trimmed().isEmpty()) {
        TScale scale;
        if (!ParseScaleText(ScaleField->text(), scale, error))
            return refuse(QStringLiteral("Масштаб"));
        edits.Scale = scale;
    }
    if (!ParsePairsText(RecolourField->text(), true, edits.Recolour, error))
        return refuse(QStringLiteral("Перекрасить"));
    if (!ParsePairsText(RenumberField->text(), false, edits.Renumber, error))
        return refuse(QStringLiteral("Перенумеровать"));
    // Item 3 of the box, for example, sets group 2. Item 0, or no current item (-1), leaves the
    // group alone.
    if (GroupBox->currentIndex() > 0)
        edits.SetGroup = GroupBox->currentIndex() - 1;
    if (!edits.Scale && edits.Recolour.empty() && edits.Renumber.empty() && !edits.SetGroup) {
        ShowOutcome(QStringLiteral("Не задано ни одной правки."), true);
        return false;
    }
    return true;
}

void TBatchEditWindow::ShowOutcome(const QString& text, bool failed)
{
    // An empty style sheet takes away the red of an earlier failure.
    ErrorLabel->setStyleSheet(failed ? QStringLiteral("color: #b00;") : QString());
    ErrorLabel->setText(text);
}
