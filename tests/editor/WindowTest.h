// The common ground of the window tests: a main window on the offscreen
// platform, run from a temporary folder of its own (tmp.wmf and line.wmf land
// there), with scripted prompts of the kind the test needs.
#pragma once

#include "editor/ObjectPropertiesPanel.h"
#include "tests/editor/ScriptedPrompts.h"
#include "editor/SymbolPanel.h"
#include "editor/TMain.h"
#include "editor/TopPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

template <class TPrompts = TScriptedPrompts> class TWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        OldDir = QDir::currentPath();
        QDir::setCurrent(Dir.path());
    }
    void TearDown() override
    {
        Main.reset();
        if (!OldDir.isEmpty())
            QDir::setCurrent(OldDir);
    }

    // Creates the window at that size, shows it and lets its first load run
    // with what the open dialog was given to answer.
    void ShowWindow(int width, int height)
    {
        const std::size_t dialogs = Prompts.OpenDialogsShown.size();
        Main = std::make_unique<TMain>(Prompts);
        Main->resize(width, height);
        Main->show();
        for (int i = 0; i < 20 && Prompts.OpenDialogsShown.size() == dialogs; ++i)
            QCoreApplication::processEvents();
    }

    QTemporaryDir Dir;
    QString OldDir;
    TPrompts Prompts;
    std::unique_ptr<TMain> Main;
};
