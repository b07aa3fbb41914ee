// The document without a window: its edit scopes record one step per
// outermost scope, its load and save keep the file, stamp, marks and history
// together, and the marks give the unmarked symbols.
#include "editor/editing/LibraryDocument.h"
#include "tests/editor/LibraryFixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct TDocumentFixture : ::testing::Test {
    TLibraryDocument Doc;
    int Recorded = 0;
    void SetUp() override
    {
        Doc.SymbolLibrary = MakeLibrary(3);
        Doc.StepRecorded = [this](const TEditStep&) { ++Recorded; };
    }
};

TEST_F(TDocumentFixture, NestedScopesAreOneStepAndAFailedCommandIsStillRecorded)
{
    {
        TEditScope outer(Doc, QStringLiteral("внешний"));
        Doc.SymbolLibrary.Items[0].Strokes[0].PenColor = 0x010203;
        {
            TEditScope inner(Doc, QStringLiteral("внутренний"));
            Doc.SymbolLibrary.Items[0].Strokes[0].PenWidth = 7;
        }
        EXPECT_EQ(Recorded, 0);
        // No undo or redo while a command is under way.
        EXPECT_TRUE(Doc.Editing());
        EXPECT_EQ(Doc.Undo(), nullptr);
    }
    EXPECT_EQ(Recorded, 1);
    EXPECT_EQ(Doc.History.Count(), 1u);
    EXPECT_EQ(Doc.History.UndoLabel(), QStringLiteral("внешний"));

    EXPECT_THROW(
        {
            TEditScope edit(Doc, QStringLiteral("сбой"));
            Doc.DeletedSymbols.Toggle(1);
            throw std::runtime_error("half-way");
        },
        std::runtime_error);
    EXPECT_FALSE(Doc.Editing());
    EXPECT_EQ(Doc.History.UndoLabel(), QStringLiteral("сбой"));

    ASSERT_NE(Doc.Undo(), nullptr);
    EXPECT_TRUE(Doc.DeletedSymbols.Empty());
    ASSERT_NE(Doc.Undo(), nullptr);
    EXPECT_EQ(Doc.SymbolLibrary.Items[0].Strokes[0].PenWidth, MakeLibrary(3).Items[0].Strokes[0].PenWidth);
    EXPECT_EQ(Doc.Undo(), nullptr);

    // A scope that changed nothing records nothing.
    {
        TEditScope idle(Doc, QStringLiteral("ничего"));
    }
    EXPECT_EQ(Recorded, 2);
}

TEST_F(TDocumentFixture, LoadTakesTheFileAndDropsMarksAndHistorySaveKeepsThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.glb");
    Doc.DeletedSymbols.Toggle(2);
    {
        TEditScope edit(Doc, QStringLiteral("пометка"));
        Doc.DeletedSymbols.Toggle(0);
    }
    // The first save gives the library its file; the marked symbols stay out.
    const TFileResult written = Doc.Write(path);
    ASSERT_TRUE(written.Ok) << written.Message;
    EXPECT_TRUE(Doc.Saved(path, written));
    EXPECT_EQ(Doc.LibraryFile, path);
    EXPECT_FALSE(Doc.Saved(path, written));
    EXPECT_TRUE(Doc.History.CanUndo());
    EXPECT_FALSE(Doc.ChangedSince(path, *written.Stamp));

    TReadLibrary read = TLibraryDocument::Read(path);
    ASSERT_TRUE(read.Result.Ok) << read.Result.Message;
    EXPECT_EQ(read.Library.Count, 1);
    Doc.Load(std::move(read));
    EXPECT_EQ(Doc.SymbolLibrary.Count, 1);
    EXPECT_TRUE(Doc.DeletedSymbols.Empty());
    EXPECT_FALSE(Doc.History.CanUndo());
    EXPECT_EQ(Doc.LibraryFile, QDir(dir.path()).absoluteFilePath("a.glb"));

    // A refused read leaves the document as it was.
    const TReadLibrary refused = TLibraryDocument::Read(dir.filePath("missing.glb"));
    EXPECT_FALSE(refused.Result.Ok);
    EXPECT_EQ(Doc.SymbolLibrary.Count, 1);
}

TEST(DeletionMarks, UnmarkedSymbolsIgnoreMarksOutOfRangeAndKeepTheMarkingOrder)
{
    TDeletionMarks marks;
    for (int32_t index : {3, 0, 9, -1})
        marks.Toggle(index);
    EXPECT_EQ(marks.Indices, (std::vector<int32_t>{3, 0, 9, -1}));
    EXPECT_EQ(marks.Unmarked(5), (std::vector<int32_t>{1, 2, 4}));
    EXPECT_TRUE(marks.Unmarked(0).empty());
    marks.Toggle(0);
    EXPECT_EQ(marks.Indices, (std::vector<int32_t>{3, 9, -1}));
    EXPECT_TRUE(marks.IsMarked(9));
    EXPECT_FALSE(marks.IsMarked(0));
}

}  // namespace
