// A main window on the offscreen platform, run from a folder of its own,
// with scripted prompts; for the tests of the file commands and the list.
#pragma once

#include "editor/DrawGrid.h"
#include "library/LibraryFile.h"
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
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class TEditorWindowFixture : public TWindowTest<> {
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        if (HasFatalFailure())
            return;
    }

    // Creates and shows the window and lets its first load run.
    void Start()
    {
        ShowWindow(1000, 700);
        ASSERT_EQ(Prompts.OpenDialogsShown.size(), 1u) << "the first show runs the load command";
    }

    QString Write(const QString& name, const TGisSymbols& lib)
    {
        const QString path = Dir.filePath(name);
        EXPECT_TRUE(WriteLibrary(QFile::encodeName(path).toStdString(), lib).Ok);
        return path;
    }
    QString WriteBytes(const QString& name, const QByteArray& bytes)
    {
        const QString path = Dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QPoint CellCentre(int row, int col) const
    {
        return Main->DrawGrid1->visualRect(Main->DrawGrid1->model()->index(row, col)).center();
    }
};
