/*
 * Checks WindowExists against real windows on a private X server, and once with no display at all.
 * For each fixture test, SetUp starts Xvfb, learns its display number through a pipe, exports it
 * as DISPLAY and opens a connection, through which the test creates, names and destroys windows.
 * WindowExists is given only a title and finds the server by itself, so DISPLAY must be set before
 * it is called. TearDown closes the connection before it stops the server.
 */
#include "updater/WindowSearch.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Last: Xlib defines macros (None, Bool, Status) that clash with C++ headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A private Xvfb server on a display number it picks itself; DISPLAY is set
// for this test process only.
class XvfbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            GTEST_SKIP() << "Xvfb missing";

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The child inherits the write end of the pipe and hands its number to Xvfb as -displayfd;
        // the server picks a free display and writes its number there, followed by a newline.
        server = fork();
        ASSERT_GE(server, 0);
        if (server == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const QByteArray program = xvfb.toLocal8Bit();
            execl(program.constData(), "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                  "640x480x24", static_cast<char*>(nullptr));
            // Reached only when execl fails. Returning instead would let the child go on running
            // the tests as a second copy of the process.
            _exit(127);
        }
        // The parent has to drop its own write end, or the read below would wait forever if the
        // child exits without writing a number.
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            GTEST_SKIP() << "Xvfb did not start";

        display = ":" + number;
        setenv("DISPLAY", display.c_str(), 1);
        x = XOpenDisplay(display.c_str());
        ASSERT_NE(x, nullptr);
    }

    void TearDown() override
    {
        if (x)
            XCloseDisplay(x);
        // TearDown also runs after a skipped or failed SetUp, hence the checks. With server still
        // at -1, kill would signal every process the user may signal.
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        unsetenv("DISPLAY");
    }

    Window MakeWindow(Window parent) const { return XCreateSimpleWindow(x, parent, 10, 10, 200, 100, 0, 0, 0); }

    void SetNetWmName(Window w, const QString& title) const
    {
        const QByteArray utf8 = title.toUtf8();
        XChangeProperty(x, w, XInternAtom(x, "_NET_WM_NAME", False), XInternAtom(x, "UTF8_STRING", False), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()));
    }

    pid_t server = -1;
    std::string display;
    Display* x = nullptr;
};

TEST_F(XvfbTest, FollowsAWindowByItsExactTitleUntilItCloses)
{
    const QString title = QStringLiteral("Редактор примитивов для GIS");
    const Window w = MakeWindow(DefaultRootWindow(x));
    SetNetWmName(w, title);
    XMapWindow(x, w);
    // Xlib buffers requests; the sync makes the server carry them out before WindowExists asks
    // about the window.
    XSync(x, False);

    EXPECT_TRUE(WindowExists(title));
    EXPECT_FALSE(WindowExists(QStringLiteral("Редактор")));  // exact title only
    EXPECT_FALSE(WindowExists(title + QStringLiteral(" - Symbols.glb")));

    XDestroyWindow(x, w);
    XSync(x, False);
    EXPECT_FALSE(WindowExists(title));
}

TEST_F(XvfbTest, FindsClassicNamesHiddenWindowsAndClientsInsideFrames)
{
    // A window with only the classic name, never shown.
    const Window plain = MakeWindow(DefaultRootWindow(x));
    XStoreName(x, plain, "Legacy Tool");

    // What a window manager makes of a client: an unnamed frame holding it,
    // the client marked with WM_STATE.
    const Window frame = MakeWindow(DefaultRootWindow(x));
    const Window client = MakeWindow(frame);
    SetNetWmName(client, QStringLiteral("Оновлення програми"));
    // Xlib takes format 32 data as an array of long, even where long has 64 bits, so a 32-bit
    // integer type would be wrong here. The values are NormalState and no icon window.
    const long state[2] = {1, 0};
    const Atom wmState = XInternAtom(x, "WM_STATE", False);
    XChangeProperty(x, client, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(state), 2);
    XMapWindow(x, client);
    XMapWindow(x, frame);
    XSync(x, False);

    EXPECT_TRUE(WindowExists(QStringLiteral("Legacy Tool")));
    EXPECT_TRUE(WindowExists(QStringLiteral("Оновлення програми")));

    // Destroying the frame destroys the client inside it as well, so the client's title must
    // vanish with it.
    XDestroyWindow(x, frame);
    XSync(x, False);
    EXPECT_FALSE(WindowExists(QStringLiteral("Оновлення програми")));
    EXPECT_TRUE(WindowExists(QStringLiteral("Legacy Tool")));
}

TEST(WindowSearchWithoutDisplay, SaysSoOnceAndCountsTheWindowAsGone)
{
    const char* old = std::getenv("DISPLAY");
    // Copied before the variable is removed, because the pointer from getenv may not outlive a
    // change to the environment.
    const std::string saved = old ? old : "";
    unsetenv("DISPLAY");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(WindowExists(QStringLiteral("anything")));
    EXPECT_FALSE(WindowExists(QStringLiteral("anything")));
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_NE(said.find("no X display"), std::string::npos);
    // The first and the last occurrence are the same one, so two calls printed the message once.
    EXPECT_EQ(said.find("no X display"), said.rfind("no X display"));
    if (old)
        setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
