#include "QtUserPrompts.h"

#include "CanvasText.h"
#include "TSelect.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QToolBar>
#include <QPrinter>
#include <QPushButton>

namespace {

QString Title()
{
    return QApplication::applicationName();
}

// The open dialog starts in its initial folder whenever it has one, at every
// load, whatever folder the proposed name lies in. The save dialog starts in
// the folder of the proposed name when it has one, else in the initial
// folder. Either has the proposed name filled in.
void Prepare(QFileDialog& dialog, const TFileDialogOptions& options, bool initialDirFirst)
{
    const QFileInfo proposed(options.FileName);
    const bool useInitial = options.FileName.isEmpty() || !proposed.isAbsolute() ||
                            (initialDirFirst && !options.InitialDir.isEmpty());
    if (useInitial)
        dialog.setDirectory(options.InitialDir);
    else
        dialog.setDirectory(proposed.absolutePath());
    dialog.setNameFilter(options.Filter);
    dialog.setDefaultSuffix(options.DefaultSuffix);
    dialog.selectFile(proposed.fileName());
}

}  // namespace

bool TQtUserPrompts::AskYesNo(const QString& text)
{
    return QMessageBox::question(Parent, Title(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

void TQtUserPrompts::ShowMessage(const QString& text)
{
    QMessageBox::information(Parent, Title(), text);
}

void TQtUserPrompts::ShowError(const QString& text)
{
    QMessageBox::critical(Parent, Title(), text);
}

std::optional<QString> TQtUserPrompts::ChooseOpenFile(const TFileDialogOptions& options)
{
    if (!FirstOpenFile.isEmpty()) {
        const QString answer = QFileInfo(FirstOpenFile).absoluteFilePath();
        FirstOpenFile.clear();
        return answer;
    }
    QFileDialog dialog(Parent);
    Prepare(dialog, options, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> TQtUserPrompts::ChooseSaveFile(const TFileDialogOptions& options)
{
    QFileDialog dialog(Parent);
    Prepare(dialog, options, false);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<TColor> TQtUserPrompts::ChooseColor(TColor initial)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(initial), Parent);
    if (!chosen.isValid())
        return std::nullopt;
    return TColor(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
}

std::optional<TSymbolKindChoice> TQtUserPrompts::ChooseSymbolKind()
{
    if (!KindDialog)
        return std::nullopt;
    return KindDialog->Choose();
}

bool TQtUserPrompts::ShowMessageOrStop(const QString& text, const QString& stopCaption)
{
    QMessageBox box(QMessageBox::Information, Title(), text, QMessageBox::Ok, Parent);
    QPushButton* stop = box.addButton(stopCaption, QMessageBox::RejectRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() != stop;
}

void TQtUserPrompts::ShowPrintPreview(const std::function<void(QPrinter*)>& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, Parent);
    // The sheet brings its own page size and orientation and sets them at
    // every paint, so these buttons could only seem to work. Found by their
    // texts, translated as the dialog translates them.
    const QStringList sheetOwned = {QCoreApplication::translate("QPrintPreviewDialog", "Portrait"),
                                    QCoreApplication::translate("QPrintPreviewDialog", "Landscape"),
                                    QCoreApplication::translate("QPrintPreviewDialog", "Page setup")};
    for (QAction* action : dialog.findChildren<QAction*>())
        if (sheetOwned.contains(action->text()))
            action->setVisible(false);
    // A way out on the toolbar itself: without a window manager there is no
    // title bar to close the preview with.
    if (auto* toolbar = dialog.findChild<QToolBar*>()) {
        toolbar->addSeparator();
        QAction* close = toolbar->addAction(QIcon::fromTheme("window-close"), QString::fromUtf8("Закрыть"));
        close->setObjectName("closePreview");
        QObject::connect(close, &QAction::triggered, &dialog, &QDialog::reject);
    }
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* p) { paint(p); });
    dialog.exec();
}
