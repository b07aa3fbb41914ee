// TUserPrompts: every modal exchange of the main window with its user goes
// through this one interface, so that the window can be driven by a script in
// tests. TQtUserPrompts (QtUserPrompts.h) shows the real Qt dialogs.
#pragma once

#include "render/canvas/Canvas.h"
#include "editor/editing/TransformFields.h"

#include <QString>

#include <functional>

#include <optional>

class QPrinter;

// The settings an open or save dialog is shown with, kept by the window the
// way a dialog component keeps them between uses.
struct TFileDialogOptions {
    QString FileName;  // proposed name; after a choice, the full path chosen
    QString InitialDir;  // folder shown when FileName has no folder of its own
    QString Filter;  // Qt name filter, e.g. "GIS Symbols (*.glb)"
    QString DefaultSuffix;  // added to a typed name without one, e.g. "glb"
};

// The answer to a question the user may also leave without answering.
enum class TYesNoAnswer { Yes, No, Dismissed };

// The kinds a new symbol can be given in the kind dialog.
enum class TSymbolKindChoice { Background = 1, Designation = 2, Line = 3 };

class TUserPrompts {
public:
    virtual ~TUserPrompts() = default;

    // A confirmation with the buttons Yes and No; true for Yes.
    virtual bool AskYesNo(const QString& text) = 0;
    // The same Yes / No question, where Escape or the close box leaves it
    // unanswered (Dismissed): the caller then does nothing, so that a user
    // who only wanted to get out of the question loses nothing.
    virtual TYesNoAnswer AskYesNoOrDismiss(const QString& text)
    {
        return AskYesNo(text) ? TYesNoAnswer::Yes : TYesNoAnswer::No;
    }
    // A question before something is overwritten: Yes and No, with No the
    // default, so that Enter does not destroy anything; true for Yes.
    virtual bool AskToOverwrite(const QString& text) { return AskYesNo(text); }
    // An information box with an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // The application's standard error box (conversion errors and any other
    // failure of a command).
    virtual void ShowError(const QString& text) = 0;
    // The open dialog for an existing file; nothing when cancelled.
    virtual std::optional<QString> ChooseOpenFile(const TFileDialogOptions& options) = 0;
    // The save dialog; nothing when cancelled.
    virtual std::optional<QString> ChooseSaveFile(const TFileDialogOptions& options) = 0;
    // The colour dialog preset to `initial`; nothing when cancelled.
    virtual std::optional<TColor> ChooseColor(TColor initial) = 0;
    // The kind dialog of a new symbol; nothing when cancelled.
    virtual std::optional<TSymbolKindChoice> ChooseSymbolKind() = 0;
    // The transform dialog ("Преобразование"): the texts as typed; nothing
    // when cancelled.
    virtual std::optional<TTransformFieldTexts> ChooseTransform() { return std::nullopt; }
    // The snapping grid's step in millimetres (0.01 to 100), offered at
    // the current step; nothing when cancelled.
    virtual std::optional<double> ChooseGridStep(double) { return std::nullopt; }
    // An information box with OK and a second button, captioned stopCaption,
    // that ends a long series of such boxes; false when the user stopped.
    virtual bool ShowMessageOrStop(const QString& text, const QString& stopCaption) = 0;
    // The print preview of a sheet. paintPreview draws the pages the preview
    // shows, at once (big pictures from images made beforehand). printSheet
    // is the real print, as vectors, on the printer the user chose: it may
    // take long and is run on a worker (see PrintJob.h); false when the
    // printer could not be painted on.
    virtual void ShowPrintPreview(const std::function<void(QPrinter*)>& paintPreview,
                                  const std::function<bool(QPrinter*)>& printSheet) = 0;
};
