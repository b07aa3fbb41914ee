// The common ground of the window tests: a main window on the offscreen
// platform, run from a temporary folder of its own (tmp.wmf and line.wmf land
// there), with scripted prompts of the kind the test needs.
#pragma once

#include "ScriptedPrompts.h"
#include "TMain.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

template <class TPrompts = TScriptedPrompts>
class TWindowTest : public ::testing::Test {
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

    QTemporaryDir Dir;
    QString OldDir;
    TPrompts Prompts;
    std::unique_ptr<TMain> Main;
};
