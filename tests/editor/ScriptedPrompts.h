// TUserPrompts driven by a script: answers are queued before the window asks,
// and everything it asks or shows is recorded. A question without a queued
// answer fails the test (and is answered No / Cancel).
#pragma once

#include "editor/PrintJob.h"
#include "editor/UserPrompts.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <QPrinter>

#include <deque>
#include <functional>
#include <optional>

// A queued Yes / No answer that leaves the question with Escape or the
// close box instead (a plain Yes / No question takes it as No).
inline constexpr std::nullopt_t kDismiss = std::nullopt;

class TScriptedPrompts : public TUserPrompts {
public:
    std::deque<std::optional<bool>> YesNoAnswers;
    std::deque<std::optional<QString>> OpenAnswers;  // nullopt: cancel
    std::deque<std::optional<QString>> SaveAnswers;
    std::deque<bool> StopAnswers;  // true: the stop button; none queued: OK
    QString PrintPreviewPdf;  // when set, a preview prints itself to this PDF
    QString PreviewPdf;  // when set, the preview's own pages are drawn into this PDF
    std::vector<TPrintOutcome> PrintOutcomes;
    int PrintPreviewsShown = 0;

    QStringList Questions;
    QStringList Messages;
    QStringList Errors;
    std::vector<TFileDialogOptions> OpenDialogsShown;
    std::vector<TFileDialogOptions> SaveDialogsShown;

    bool AskYesNo(const QString& text) override { return AskYesNoOrDismiss(text) == TYesNoAnswer::Yes; }
    TYesNoAnswer AskYesNoOrDismiss(const QString& text) override
    {
        Questions << text;
        if (YesNoAnswers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return TYesNoAnswer::No;
        }
        const std::optional<bool> answer = YesNoAnswers.front();
        YesNoAnswers.pop_front();
        return !answer ? TYesNoAnswer::Dismissed : *answer ? TYesNoAnswer::Yes : TYesNoAnswer::No;
    }
    void ShowMessage(const QString& text) override { Messages << text; }
    void ShowError(const QString& text) override { Errors << text; }
    std::optional<QString> ChooseOpenFile(const TFileDialogOptions& options) override
    {
        OpenDialogsShown.push_back(options);
        if (OpenAnswers.empty()) {
            ADD_FAILURE() << "unexpected open dialog";
            return std::nullopt;
        }
        const std::optional<QString> answer = OpenAnswers.front();
        OpenAnswers.pop_front();
        return answer;
    }
    std::optional<QString> ChooseSaveFile(const TFileDialogOptions& options) override
    {
        SaveDialogsShown.push_back(options);
        if (SaveAnswers.empty()) {
            ADD_FAILURE() << "unexpected save dialog";
            return std::nullopt;
        }
        const std::optional<QString> answer = SaveAnswers.front();
        SaveAnswers.pop_front();
        return answer;
    }
    std::optional<TColor> ChooseColor(TColor) override
    {
        ADD_FAILURE() << "unexpected colour dialog";
        return std::nullopt;
    }
    // The transform dialog's answer, taken once; none queued: cancelled.
    std::deque<TTransformFieldTexts> TransformAnswers;
    std::optional<TTransformFieldTexts> ChooseTransform() override
    {
        if (TransformAnswers.empty())
            return std::nullopt;
        TTransformFieldTexts texts = TransformAnswers.front();
        TransformAnswers.pop_front();
        return texts;
    }
    // The grid step dialog's answers (nullopt: cancelled), and the steps it
    // was offered at.
    std::deque<std::optional<double>> GridStepAnswers;
    std::vector<double> GridStepsOffered;
    std::optional<double> ChooseGridStep(double currentMm) override
    {
        GridStepsOffered.push_back(currentMm);
        if (GridStepAnswers.empty()) {
            ADD_FAILURE() << "unexpected grid step dialog";
            return std::nullopt;
        }
        const std::optional<double> answer = GridStepAnswers.front();
        GridStepAnswers.pop_front();
        return answer;
    }
    std::optional<TSymbolKindChoice> ChooseSymbolKind() override
    {
        ADD_FAILURE() << "unexpected kind dialog";
        return std::nullopt;
    }
    bool ShowMessageOrStop(const QString& text, const QString&) override
    {
        Messages << text;
        if (StopAnswers.empty())
            return true;
        const bool stop = StopAnswers.front();
        StopAnswers.pop_front();
        return !stop;
    }
    // The preview's pages are drawn as the real preview draws them, then
    // the sheet printed as the preview's Print prints it: on a worker, as
    // vectors. What the tests read is the print.
    void ShowPrintPreview(const std::function<void(QPrinter*)>& paintPreview,
                          const std::function<bool(QPrinter*)>& printSheet) override
    {
        ++PrintPreviewsShown;
        if (!PreviewPdf.isEmpty()) {
            QPrinter preview(QPrinter::HighResolution);
            preview.setOutputFormat(QPrinter::PdfFormat);
            preview.setOutputFileName(PreviewPdf);
            paintPreview(&preview);
        }
        if (PrintPreviewPdf.isEmpty())
            return;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PrintPreviewPdf);
        PrintOutcomes.push_back(RunPrintJob(nullptr, printer, printSheet));
    }
};
