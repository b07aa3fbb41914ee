// The symbol panel, "Обозначение": the catalogue attributes of the symbol
// shown. It builds its controls, fills them from a symbol and reads them
// back into one; the window connects them.
#pragma once

#include "library/GisMapTypes.h"

#include <QFrame>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TSymbolPanel : public QFrame {
    Q_OBJECT
public:
    explicit TSymbolPanel(QWidget* parent = nullptr);

    QLabel* Panel4 = nullptr;  // "Обозначение" header
    QLabel* Label3 = nullptr;  // "Наименование"
    QPlainTextEdit* Memo1 = nullptr;  // symbol name
    QLabel* Label4 = nullptr;  // "Вид обозначений"
    QComboBox* ComboBox1 = nullptr;  // symbol kind
    QLabel* Label5 = nullptr;  // "Длинна"
    QLineEdit* Edit3 = nullptr;  // symbol length
    QLabel* Label6 = nullptr;  // "Высота"
    QLineEdit* Edit4 = nullptr;  // symbol height
    QLabel* Label25 = nullptr;  // "Код"
    QLineEdit* Edit1 = nullptr;  // symbol code
    QToolButton* SpeedButton3 = nullptr;  // "Код записи": next free code
    QLabel* Label26 = nullptr;  // "Номер"
    QLineEdit* Edit2 = nullptr;  // symbol number
    QLabel* Label29 = nullptr;  // "Группа"
    QComboBox* cbGroup = nullptr;  // symbol group
    QLabel* Label27 = nullptr;  // "Масштаб (от)"
    QLineEdit* Edit5 = nullptr;  // smallest map scale
    QLabel* Label28 = nullptr;  // "Масштаб (до)"
    QLineEdit* Edit6 = nullptr;  // largest map scale
    QPushButton* Button3 = nullptr;  // "Обновить изменения" of the symbol panel

    // Values typed into the panel since it was last filled and not applied;
    // only what the user does sets it.
    bool Edited = false;

    // Fills the fields from the symbol; they then hold no edits.
    void Fill(const TGisSymbol& symbol);
    // Stores each field into the symbol as soon as it is read: a field that
    // is not a number throws the conversion error there, with the fields
    // before it kept.
    void ReadInto(TGisSymbol& symbol) const;
    // The six number fields, whose Enter applies the panel.
    std::vector<QLineEdit*> NumberFields() const { return {Edit3, Edit4, Edit1, Edit2, Edit5, Edit6}; }
};
