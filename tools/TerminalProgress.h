// Progress of a long command on one line of standard error, shown only when
// standard error is a terminal: scripts, pipes and logs get nothing.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <cstdio>

class TTerminalProgress {
public:
    // `command` begins every line ("catalogue: page 3 of 40"). Shown when
    // `stream` is a terminal.
    explicit TTerminalProgress(const QString& command, std::FILE* stream = stderr);
    TTerminalProgress(const QString& command, std::FILE* stream, bool shown);
    // Clears the line, so that what the command prints next starts clean.
    ~TTerminalProgress();
    TTerminalProgress(const TTerminalProgress&) = delete;
    TTerminalProgress& operator=(const TTerminalProgress&) = delete;

    // A stage without a count: "reading Symbols.glb".
    void Stage(const QString& what);
    // `done` of `total` `what` ("symbols", "pages"), with the percentage.
    // Redrawn at most ten times a second, and always at the end.
    void Count(int64_t done, int64_t total, const QString& what);

    // Erases the line before something else is printed; the next Stage or
    // Count draws it again.
    void Hide();

    bool Shown() const { return Visible; }

private:
    void Show(const QString& text);

    QString Command;
    std::FILE* Stream;
    bool Visible;
    bool Drawn = false;
    QElapsedTimer SinceDrawn;
};
