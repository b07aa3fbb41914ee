#include "editor/QtUserPrompts.h"

#include "editor/TransformDialog.h"
#include "render/canvas/CanvasText.h"
#include "editor/CommandGuard.h"
#include "editor/PrintJob.h"
#include "editor/TSelect.h"
#include "editor/TransformDialog.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QToolBar>

namespace {

QString Title()
{
    return QApplication::applicationName();
}

// The open dialog starts in its initial folder whenever it has one, at every
// load, whatever folder the proposed name lies in; a proposed name in another
// folder is then filled in whole, so that accepting it opens that file and
// not a namesake in the folder shown. The save dialog starts in the folder of
// the proposed name when it has one, else in the initial folder. Either has
// the proposed name filled in. Call it after the modes are set.
void Prepare(QFileDialog& dialog, const TFileDialogOptions& options, bool initialDirFirst)
{
    const QFileInfo proposed(options.FileName);
    const bool useInitial =
        options.FileName.isEmpty() || !proposed.isAbsolute() || (initialDirFirst && !options.InitialDir.isEmpty());
    if (useInitial)
        dialog.setDirectory(options.InitialDir);
    else
        dialog.setDirectory(proposed.absolutePath());
    dialog.setNameFilter(options.Filter);
    dialog.setDefaultSuffix(options.DefaultSuffix);
    const bool elsewhere = useInitial && proposed.isAbsolute() && proposed.absoluteDir() != QDir(options.InitialDir);
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    if (elsewhere && name)  // typed, not picked: a namesake in the folder shown must not win
        name->setText(proposed.absoluteFilePath());
    else
        dialog.selectFile(proposed.fileName());
}

// Gives the keyboard back to the window a modal box or dialog was over once
// it closes. With a window manager that happens anyway; without one, X
// leaves the focus on the root window and Qt then drops every key.
class TKeyboardBack {
public:
    explicit TKeyboardBack(QWidget* window) : Window(window) {}
    ~TKeyboardBack()
    {
        if (Window && Window->isVisible())
            Window->activateWindow();
    }
    TKeyboardBack(const TKeyboardBack&) = delete;
    TKeyboardBack& operator=(const TKeyboardBack&) = delete;

private:
    QPointer<QWidget> Window;
};

// A Yes / No box that Escape and the close box leave unanswered. Qt's own
// box takes either as its No button, the only one that can reject it.
class TDismissibleQuestion : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool Dismissed = false;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            Dismissed = true;
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        Dismissed = true;
        QMessageBox::closeEvent(event);
    }
};

}  // namespace

bool TQtUserPrompts::AskYesNo(const QString& text)
{
    const TKeyboardBack back(Parent);
    return QMessageBox::question(Parent, Title(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

TYesNoAnswer TQtUserPrompts::AskYesNoOrDismiss(const QString& text)
{
    const TKeyboardBack back(Parent);
    TDismissibleQuestion box(QMessageBox::Question, Title(), text, QMessageBox::Yes | QMessageBox::No, Parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.exec();
    if (box.Dismissed)
        return TYesNoAnswer::Dismissed;
    if (box.clickedButton() == box.button(QMessageBox::Yes))
        return TYesNoAnswer::Yes;
    if (box.clickedButton() == box.button(QMessageBox::No))
        return TYesNoAnswer::No;
    return TYesNoAnswer::Dismissed;
}

bool TQtUserPrompts::AskToOverwrite(const QString& text)
{
    const TKeyboardBack back(Parent);
    return QMessageBox::warning(Parent, Title(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

void TQtUserPrompts::ShowMessage(const QString& text)
{
    const TKeyboardBack back(Parent);
    QMessageBox::information(Parent, Title(), text);
}

void TQtUserPrompts::ShowError(const QString& text)
{
    const TKeyboardBack back(Parent);
    QMessageBox::critical(Parent, Title(), text);
}

std::optional<QString> TQtUserPrompts::ChooseOpenFile(const TFileDialogOptions& options)
{
    const TKeyboardBack back(Parent);
    if (!FirstOpenFile.isEmpty()) {
        const QString answer = QFileInfo(FirstOpenFile).absoluteFilePath();
        FirstOpenFile.clear();
        return answer;
    }
    QFileDialog dialog(Parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    Prepare(dialog, options, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> TQtUserPrompts::ChooseSaveFile(const TFileDialogOptions& options)
{
    const TKeyboardBack back(Parent);
    QFileDialog dialog(Parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    Prepare(dialog, options, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<TColor> TQtUserPrompts::ChooseColor(TColor initial)
{
    const TKeyboardBack back(Parent);
    const QColor chosen = QColorDialog::getColor(ToQColor(initial), Parent);
    if (!chosen.isValid())
        return std::nullopt;
    return FromQColor(chosen);
}

std::optional<TSymbolKindChoice> TQtUserPrompts::ChooseSymbolKind()
{
    const TKeyboardBack back(Parent);
    if (!KindDialog)
        return std::nullopt;
    return KindDialog->Choose();
}

std::optional<TTransformFieldTexts> TQtUserPrompts::ChooseTransform()
{
    const TKeyboardBack back(Parent);
    TTransformDialog dialog(Parent);
    return dialog.Ask();
}

std::optional<double> TQtUserPrompts::ChooseGridStep(double currentMm)
{
    const TKeyboardBack back(Parent);
    bool ok = false;
    const double mm =
        QInputDialog::getDouble(Parent, Title(), QString::fromUtf8("Шаг сетки, мм:"), currentMm, 0.01, 100.0, 2, &ok);
    if (!ok)
        return std::nullopt;
    return mm;
}

bool TQtUserPrompts::ShowMessageOrStop(const QString& text, const QString& stopCaption)
{
    const TKeyboardBack back(Parent);
    QMessageBox box(QMessageBox::Information, Title(), text, QMessageBox::Ok, Parent);
    QPushButton* stop = box.addButton(stopCaption, QMessageBox::RejectRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() != stop;
}

namespace {

// The preview's Print: the printer dialog, then the vector print on a
// worker. The preview closes once the sheet is printed and stays after a
// stop or a failure, which are said over it.
void PrintFromPreview(QDialog& preview, QPrinter& printer, const std::function<bool(QPrinter*)>& printSheet,
                      TUserPrompts& prompts)
{
    QPrintDialog chooser(&printer, &preview);
    if (chooser.exec() != QDialog::Accepted)
        return;
    TPrintOutcome outcome = TPrintOutcome::Failed;
    if (!Guard(prompts, [&] { outcome = RunPrintJob(&preview, printer, printSheet); }))
        return;
    if (outcome == TPrintOutcome::Printed) {
        preview.accept();
        return;
    }
    const QString text = PrintOutcomeMessage(outcome, printer);
    if (outcome == TPrintOutcome::Failed)
        QMessageBox::critical(&preview, Title(), text);
    else
        QMessageBox::information(&preview, Title(), text);
}

}  // namespace

void TQtUserPrompts::ShowPrintPreview(const std::function<void(QPrinter*)>& paintPreview,
                                      const std::function<bool(QPrinter*)>& printSheet)
{
    const TKeyboardBack back(Parent);
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, Parent);
    // The sheet brings its own page size and orientation and sets them at
    // every paint, so these buttons could only seem to work. Found by their
    // texts, translated as the dialog translates them.
    const auto tr = [](const char* text) { return QCoreApplication::translate("QPrintPreviewDialog", text); };
    const QStringList sheetOwned = {tr("Portrait"), tr("Landscape"), tr("Page setup")};
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (sheetOwned.contains(action->text()))
            action->setVisible(false);
        // Qt's own Print would paint the whole sheet again on the window's
        // thread; ours prints it on a worker, with a way to stop.
        if (action->text() == tr("Print")) {
            QObject::disconnect(action, nullptr, &dialog, nullptr);
            QObject::connect(action, &QAction::triggered, &dialog,
                             [&] { PrintFromPreview(dialog, printer, printSheet, *this); });
        }
    }
    // A way out on the toolbar itself: without a window manager there is no
    // title bar to close the preview with.
    if (auto* toolbar = dialog.findChild<QToolBar*>()) {
        toolbar->addSeparator();
        QAction* close = toolbar->addAction(QIcon::fromTheme("window-close"), QString::fromUtf8("Закрыть"));
        close->setObjectName("closePreview");
        QObject::connect(close, &QAction::triggered, &dialog, &QDialog::reject);
    }
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paintPreview](QPrinter* p) { paintPreview(p); });
    dialog.exec();
}
