// Painting needs a GUI application (fonts); offscreen, at 96 DPI.
#include "render/canvas/ScreenMetrics.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ResetScreenResolution();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
