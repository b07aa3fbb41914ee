// The preview buttons: the current symbol on the test figure, as either
// area fill, as a line style or as point signs. The drawing is the one
// glbtool preview makes (SymbolPreview.h); the window shows it in place of
// the edit view until the next redraw and saves it as "line.wmf".
#include "TMain.h"

#include "DrawGrid.h"
#include "GuardedConnect.h"
#include "ImageView.h"
#include "ScreenMetrics.h"
#include "SymbolPreview.h"

#include <QComboBox>
#include <QPushButton>

#include <optional>
#include <stdexcept>

void TMain::ConnectPreviews()
{
    ConnectGuarded(this, BitBtn4, &QPushButton::clicked, &TMain::BitBtn4Click);
    ConnectGuarded(this, BitBtn5, &QPushButton::clicked, &TMain::BitBtn5Click);
    ConnectGuarded(this, BitBtn1, &QPushButton::clicked, &TMain::BitBtn1Click);
    ConnectGuarded(this, BitBtn3, &QPushButton::clicked, &TMain::BitBtn3Click);
}

void TMain::BitBtn4Click()
{
    ShowPreview(TPreviewMode::Area1);
}

void TMain::BitBtn5Click()
{
    ShowPreview(TPreviewMode::Area2);
}

void TMain::BitBtn1Click()
{
    ShowPreview(TPreviewMode::Line);
}

void TMain::BitBtn3Click()
{
    ShowPreview(TPreviewMode::Point);
}

void TMain::ShowPreview(TPreviewMode mode)
{
    // The symbol of the list's current cell; an empty cell names none.
    const int32_t index = CurrentCellSymbol();
    // The first area form's mask raster is as large as the main window.
    const QSize mask = frameGeometry().size();
    // A text that is not a number, or a failing renderer, still leaves the
    // picture drawn so far on the canvas (the white ground at least), as the
    // drawing replaces the view from its start; only "line.wmf" is kept.
    std::optional<TMetafile> drawnSoFar;
    TPreviewResult preview;
    try {
        preview = DrawSymbolPreview(SymbolLibrary, index, mode, cbScale->currentText(), cbRotate->currentText(),
                                    Image1->size(), mask.width(), mask.height(), ScreenResolution(), &drawnSoFar);
    } catch (...) {
        if (drawnSoFar) Image1->SetPicture(*drawnSoFar);
        throw;
    }
    if (!preview.Message.isEmpty()) {
        Prompts.ShowMessage(preview.Message);
        return;
    }
    if (!preview.Picture)
        return;
    Image1->SetPicture(*preview.Picture);
    // Written whole or not at all: a failed write keeps the previous file.
    QString error;
    if (!preview.Picture->SaveToWmf(QStringLiteral("line.wmf"), &error))
        throw std::runtime_error(QString::fromUtf8("Невозможно записать файл line.wmf: %1").arg(error).toStdString());
    LineWmfSymbol = index;
}
