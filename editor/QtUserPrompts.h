// The real dialogs of TUserPrompts: Qt message boxes, file and colour dialogs
// and the kind dialog TSelect.
#pragma once

#include "editor/UserPrompts.h"

class QWidget;
class TSelect;

class TQtUserPrompts : public TUserPrompts {
public:
    TQtUserPrompts() = default;

    // Dialogs are modal to this window (none: application modal).
    void SetParent(QWidget* parent) { Parent = parent; }
    // The kind dialog, created once at start-up.
    void SetKindDialog(TSelect* dialog) { KindDialog = dialog; }
    // Makes the first open dialog answer `fileName` without showing itself
    // (the --open start option, used by the screenshot script).
    void SetFirstOpenFile(const QString& fileName) { FirstOpenFile = fileName; }

    bool AskYesNo(const QString& text) override;
    TYesNoAnswer AskYesNoOrDismiss(const QString& text) override;
    bool AskToOverwrite(const QString& text) override;
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
    std::optional<QString> ChooseOpenFile(const TFileDialogOptions& options) override;
    std::optional<QString> ChooseSaveFile(const TFileDialogOptions& options) override;
    std::optional<TColor> ChooseColor(TColor initial) override;
    std::optional<TSymbolKindChoice> ChooseSymbolKind() override;
    std::optional<TTransformFieldTexts> ChooseTransform() override;
    std::optional<double> ChooseGridStep(double currentMm) override;
    bool ShowMessageOrStop(const QString& text, const QString& stopCaption) override;
    void ShowPrintPreview(const std::function<void(QPrinter*)>& paintPreview,
                          const std::function<bool(QPrinter*)>& printSheet) override;

private:
    QWidget* Parent = nullptr;
    TSelect* KindDialog = nullptr;
    QString FirstOpenFile;
};
