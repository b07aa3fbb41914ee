// The kind dialog and the start options.
#include "editor/editing/StartOptions.h"
#include "editor/TSelect.h"

#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Shows the dialog and, once it is up, runs `act` on it.
std::optional<TSymbolKindChoice> ChooseWith(TSelect& dialog, const std::function<void()>& act)
{
    QTimer::singleShot(0, &dialog, act);
    return dialog.Choose();
}

TEST(KindDialog, AnswersTheKindOfTheButtonAndCancelOtherwise)
{
    TSelect dialog;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Вид объекта"));
    EXPECT_EQ(ChooseWith(dialog, [&] { dialog.sbLine->click(); }), TSymbolKindChoice::Background);
    EXPECT_EQ(dialog.Result(), "1");
    EXPECT_EQ(ChooseWith(dialog, [&] { dialog.sbRectangle->click(); }), TSymbolKindChoice::Line);
    EXPECT_EQ(ChooseWith(dialog, [&] { dialog.SpeedButton1->click(); }), std::nullopt);
    EXPECT_EQ(dialog.Result(), "Cancel");
    // Closed by the window's close box after an earlier choice: still Cancel.
    EXPECT_EQ(ChooseWith(dialog, [&] { dialog.close(); }), std::nullopt);
    EXPECT_EQ(dialog.Result(), "Cancel");
}

// Centred on the screen, not over its window, and again at every show after
// the user moved it.
TEST(KindDialog, OpensInTheMiddleOfTheScreen)
{
    QWidget window;
    window.setGeometry(10, 10, 300, 200);
    window.show();
    TSelect dialog(&window);
    const QPoint middle = window.screen()->availableGeometry().center();
    for (int shown = 0; shown < 2; ++shown) {
        QPoint at;
        ChooseWith(dialog, [&] {
            at = dialog.frameGeometry().center();
            dialog.move(0, 0);
            dialog.close();
        });
        EXPECT_LE((at - middle).manhattanLength(), 1) << "shown " << shown;
    }
}

TEST(StartOptions, OpenAndShowAreReadAndAnythingElseIsRefused)
{
    const TStartOptions none = ParseStartOptions({"glyphsmith"});
    EXPECT_TRUE(none.Error.isEmpty());
    EXPECT_TRUE(none.OpenFile.isEmpty());
    EXPECT_FALSE(none.ShowSymbol);

    const TStartOptions both = ParseStartOptions({"glyphsmith", "--open", "a b.glb", "--show", "7"});
    EXPECT_TRUE(both.Error.isEmpty());
    EXPECT_EQ(both.OpenFile, "a b.glb");
    EXPECT_EQ(both.ShowSymbol, 7);

    for (const QStringList& bad : {QStringList{"g", "--open"}, QStringList{"g", "--show", "-1"},
                                   QStringList{"g", "--show", "x"}, QStringList{"g", "--file"}})
        EXPECT_FALSE(ParseStartOptions(bad).Error.isEmpty()) << bad.join(' ').toStdString();
}

}  // namespace
