// TTransformDialog: "Преобразование", the typed transform of the selection
// (Ctrl+T): a move dX, dY in millimetres, a scale X, Y in percent and an
// angle in degrees. It only collects the texts; ReadTransformFields reads
// them and the window applies the transform as one step.
#pragma once

#include "editor/editing/TransformFields.h"

#include <QDialog>

#include <optional>

class QLineEdit;

class TTransformDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTransformDialog(QWidget* parent = nullptr);

    // Shows the dialog modally with the fields at their defaults (0, 0, 100,
    // 100, 0); the texts as typed when OK was pressed, else nothing.
    std::optional<TTransformFieldTexts> Ask();
    // The texts now in the fields.
    TTransformFieldTexts Texts() const;
    void ResetFields();

    QLineEdit* edDx = nullptr;
    QLineEdit* edDy = nullptr;
    QLineEdit* edScaleX = nullptr;
    QLineEdit* edScaleY = nullptr;
    QLineEdit* edAngle = nullptr;
};
