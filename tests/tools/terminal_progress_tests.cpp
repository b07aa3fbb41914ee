// Progress on standard error: drawn over one line on a terminal, and not a
// byte of it anywhere else.
#include "tests/tools/GlbtoolRun.h"
#include "tools/TerminalProgress.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

QByteArray Written(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    QByteArray out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, qsizetype(n));
    return out;
}

// Runs glbtool with its standard error on a pseudo-terminal, its standard
// output on a file; returns what the terminal got.
QByteArray GlbtoolOnTerminal(const QStringList& args, int* code)
{
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        std::FILE* out = std::freopen("/dev/null", "w", stdout);
        (void)out;
        std::vector<QByteArray> bytes = {QByteArray(GLBTOOL_PATH)};
        for (const QString& a : args)
            bytes.push_back(a.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    QByteArray got;
    char buf[4096];
    ssize_t n;
    while ((n = read(master, buf, sizeof buf)) > 0)  // ends with EIO once the child is gone
        got.append(buf, qsizetype(n));
    int status = 0;
    waitpid(pid, &status, 0);
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    close(master);
    return got;
}

const QString Examples = QStringLiteral(GLYPHSMITH_SOURCE_DIR "/resources/examples/Symbols.glb");

}  // namespace

TEST(TerminalProgress, CountsOverOneLineAndClearsItAtTheEnd)
{
    std::FILE* f = std::tmpfile();
    ASSERT_TRUE(f);
    {
        TTerminalProgress progress("export", f, true);
        progress.Count(0, 40, "symbols");
        progress.Count(1, 40, "symbols");  // within a tenth of a second: not redrawn
        progress.Count(40, 40, "symbols");  // the end always is
    }
    EXPECT_EQ(Written(f), QByteArray("\r\x1b[Kexport: 0 of 40 symbols (0%)"
                                     "\r\x1b[Kexport: 40 of 40 symbols (100%)"
                                     "\r\x1b[K"));
    std::fclose(f);
}

TEST(TerminalProgress, NothingWhenNotATerminal)
{
    std::FILE* f = std::tmpfile();
    ASSERT_TRUE(f);
    {
        TTerminalProgress progress("convert", f);
        EXPECT_FALSE(progress.Shown());
        progress.Stage("reading x.glb");
        progress.Count(5, 10, "pages");
    }
    EXPECT_TRUE(Written(f).isEmpty());
    std::fclose(f);
}

// The long commands show their progress on a terminal and print nothing
// more on a pipe than before.
TEST(TerminalProgress, LongCommandsOnATerminalAndOnAPipe)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        QStringList Args;
        const char* Shown;
    } cases[] = {
        {{"catalogue", Examples, "--out", dir.filePath("c.pdf")}, "catalogue: 9 of 9 pages (100%)"},
        {{"export", Examples, "--all", "--format", "svg", "--out", dir.filePath("svg")},
         "export: 0 of 67 symbols (0%)"},
        {{"convert", Examples, dir.filePath("copy.glb")}, "convert: reading "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        int code = -1;
        const QByteArray terminal = GlbtoolOnTerminal(c.Args, &code);
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(terminal.contains(c.Shown)) << terminal.toStdString();
        EXPECT_TRUE(terminal.endsWith("\r\x1b[K")) << "the line is cleared at the end";

        const TRun piped = Glbtool(c.Args);
        EXPECT_EQ(piped.Code, 0);
        EXPECT_EQ(piped.Err, QString());
    }
}
