// The loss report of an import or export, symbol by symbol, in a window of
// its own that stays open beside the library; "Сохранить отчёт…" writes it
// as the JSON that glbtool's --losses writes.
#pragma once

#include "formats/LossReport.h"

#include <QDialog>

class QTreeWidget;
class TUserPrompts;

class TLossWindow : public QDialog {
public:
    TLossWindow(const TLossReport& report, TUserPrompts& prompts, QWidget* parent);

    QTreeWidget* LossList = nullptr;
    void BtnSaveLossesClick();

private:
    TLossReport Report;
    TUserPrompts& Prompts;
};
