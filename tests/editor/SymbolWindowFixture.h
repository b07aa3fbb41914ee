// The main window opened on a library written to a scratch folder, which is
// also the working folder (for "tmp.wmf" and "line.wmf"), with the kind
// dialog scripted as well.
#pragma once

#include "editor/DrawGrid.h"
#include "library/LibraryFile.h"
#include "tests/editor/LibraryFixtures.h"
#include "editor/ObjectPropertiesPanel.h"
#include "tests/editor/ScriptedPrompts.h"
#include "editor/SymbolPanel.h"
#include "editor/TMain.h"
#include "editor/TopPanel.h"
#include "tests/editor/WindowTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>

// Also answers the kind dialog and records the stop buttons' captions and
// the save dialogs shown.
class TSymbolPrompts : public TScriptedPrompts {
public:
    std::deque<std::optional<TSymbolKindChoice>> KindAnswers;  // nullopt: cancelled or closed
    int KindDialogsShown = 0;
    QStringList StopCaptions;
    std::vector<TFileDialogOptions> SaveDialogsShown;

    bool ShowMessageOrStop(const QString& text, const QString& stopCaption) override
    {
        StopCaptions << stopCaption;
        return TScriptedPrompts::ShowMessageOrStop(text, stopCaption);
    }
    std::optional<QString> ChooseSaveFile(const TFileDialogOptions& options) override
    {
        SaveDialogsShown.push_back(options);
        return TScriptedPrompts::ChooseSaveFile(options);
    }

    std::optional<TSymbolKindChoice> ChooseSymbolKind() override
    {
        ++KindDialogsShown;
        if (KindAnswers.empty()) {
            ADD_FAILURE() << "unexpected kind dialog";
            return std::nullopt;
        }
        const std::optional<TSymbolKindChoice> answer = KindAnswers.front();
        KindAnswers.pop_front();
        return answer;
    }
};

class SymbolWindow : public TWindowTest<TSymbolPrompts> {
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        if (HasFatalFailure())
            return;
    }

    // Opens the window on `lib` (or, with nothing, on an empty library: the
    // open dialog cancelled).
    void Open(const std::optional<TGisSymbols>& lib)
    {
        if (lib) {
            LibraryPath = Dir.filePath("lib.glb");
            ASSERT_TRUE(WriteLibrary(QFile::encodeName(LibraryPath).toStdString(), *lib).Ok);
            Prompts.OpenAnswers = {LibraryPath};
        } else {
            Prompts.OpenAnswers = {std::nullopt};
        }
        ShowWindow(1000, 700);
        ASSERT_TRUE(Prompts.OpenAnswers.empty());
    }

    // Chooses the list cell of symbol `index`, which shows it.
    void Choose(int32_t index)
    {
        Main->DrawGrid1->SetRow(index / 2);
        Main->DrawGrid1->SetCol(index % 2);
        Main->DrawGrid1Click();
    }

    TGisSymbol& Symbol(int32_t index) { return Main->Document.SymbolLibrary.Items.at(std::size_t(index)); }

    QString LibraryPath;
};
