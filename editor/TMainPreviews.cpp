// The preview buttons: the current symbol on the test figure, as either
// area fill, as a line style or as point signs. The drawing is the one
// glbtool preview makes (SymbolPreview.h); the window shows it in place of
// the edit view until the next redraw and saves it as "line.wmf".
#include "editor/TMain.h"

#include "editor/DrawGrid.h"
#include "editor/GuardedConnect.h"
#include "editor/ImageView.h"
#include "editor/LongTask.h"
#include "platform/OutputFile.h"
#include "editor/PicturePlayback.h"
#include "render/canvas/ScreenMetrics.h"
#include "render/symbols/SymbolPreview.h"
#include "platform/TaskControl.h"
#include "editor/TopPanel.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>

#include <optional>
#include <stdexcept>

void TMain::ConnectPreviews()
{
    ConnectGuarded(this, Panel1->BitBtn4, &QPushButton::clicked, &TMain::BitBtn4Click);
    ConnectGuarded(this, Panel1->BitBtn5, &QPushButton::clicked, &TMain::BitBtn5Click);
    ConnectGuarded(this, Panel1->BitBtn1, &QPushButton::clicked, &TMain::BitBtn1Click);
    ConnectGuarded(this, Panel1->BitBtn3, &QPushButton::clicked, &TMain::BitBtn3Click);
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
    const QString scaleText = Panel1->cbScale->currentText();
    const QString angleText = Panel1->cbRotate->currentText();
    const QSize imagePixels = Image1->size();
    const TDeviceResolution screen = ScreenResolution();
    // A fine pattern takes seconds: the drawing, "line.wmf" and the raster
    // the view shows are made on a worker. A stop leaves the view and the
    // file as they were, since both are replaced only after the work.
    // A text that is not a number, or a failing renderer, still leaves the
    // picture drawn so far on the canvas (the white ground at least), as the
    // drawing replaces the view from its start; only "line.wmf" is kept.
    std::optional<TMetafile> drawnSoFar;
    TPreviewResult preview;
    QImage rendered;
    std::optional<TFileStamp> written;
    bool finished = false;
    try {
        finished = RunLongTask(this, QString::fromUtf8("Построение образца…"), [&] {
            preview = DrawSymbolPreview(Document.SymbolLibrary, index, mode, scaleText, angleText, imagePixels,
                                        mask.width(), mask.height(), screen, &drawnSoFar);
            if (!preview.Picture)
                return;
            // The file's bytes are made beside the raster: a fine pattern's
            // run to hundreds of megabytes.
            QByteArray wmf;
            TTaskBeside bytes([&wmf, &preview] { wmf = preview.Picture->WmfFileBytes(); });
            rendered = RenderPicture(*preview.Picture);
            bytes.Wait();
            // Written whole or not at all: a failed write keeps the previous file.
            const TOutputResult output = WriteOutputBytes(QStringLiteral("line.wmf"), wmf);
            if (!output.Ok)
                throw std::runtime_error(
                    QString::fromUtf8("Невозможно записать файл line.wmf: %1").arg(output.Cause).toStdString());
            written = FileStampOf(QFile::encodeName(QStringLiteral("line.wmf")).toStdString());
        });
    } catch (...) {
        if (drawnSoFar)
            Image1->SetPicture(*drawnSoFar);
        throw;
    }
    if (!finished)
        return;
    if (!preview.Message.isEmpty()) {
        Prompts.ShowMessage(preview.Message);
        return;
    }
    if (!preview.Picture)
        return;
    Image1->SetPicture(std::move(*preview.Picture), std::move(rendered));
    PreviewInEditView = true;
    LineWmfSymbol = index;
    LineWmfPicture = Image1->SharedPicture();
    LineWmfStamp = written;
}
