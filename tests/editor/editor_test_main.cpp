// Test main of the editor tests: the window needs a QApplication (offscreen
// under CTest), and the screen is taken at 96 DPI so that view numbers are
// the same on every machine.
#include "render/canvas/ScreenMetrics.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ResetScreenResolution();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
