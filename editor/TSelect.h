// TSelect: the small modal dialog "Вид объекта" in which the kind of a new
// symbol is chosen. Created once at start-up and shown for every new symbol.
#pragma once

#include "editor/UserPrompts.h"

#include <QDialog>

#include <optional>

class QPushButton;

class TSelect : public QDialog {
    Q_OBJECT
public:
    explicit TSelect(QWidget* parent = nullptr);

    // Shows the dialog modally; nothing when it was cancelled or closed.
    std::optional<TSymbolKindChoice> Choose();

    // The result as text: "1", "2", "3" or "Cancel".
    const QString& Result() const { return ResultText; }

    QPushButton* sbLine = nullptr;  // "Фон (заливка)" -> "1"
    QPushButton* sbEllipse = nullptr;  // "Обозначение"   -> "2"
    QPushButton* sbRectangle = nullptr;  // "Линия"         -> "3"
    QPushButton* SpeedButton1 = nullptr;  // "Отменить"

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    void Pick(const QString& result);
    QString ResultText;
};
