/*
 * Keeps one terminal line up to date by erasing and rewriting it. Stage and Count both draw
 * through Show, which records that text is on screen and when it was put there; Hide and the
 * destructor use that record to erase it.
 */
#include "tools/TerminalProgress.h"

#include <unistd.h>

namespace {

// Back to the start of the line and erase it.
constexpr char kClearLine[] = "\r\x1b[K";

}  // namespace

TTerminalProgress::TTerminalProgress(const QString& command, std::FILE* stream)
    : TTerminalProgress(command, stream, stream && isatty(fileno(stream)))
{
}

TTerminalProgress::TTerminalProgress(const QString& command, std::FILE* stream, bool shown)
    : Command(command), Stream(stream), Visible(shown && stream)
{
}

TTerminalProgress::~TTerminalProgress()
{
    Hide();
}

void TTerminalProgress::Stage(const QString& what)
{
    Show(what);
}

void TTerminalProgress::Count(int64_t done, int64_t total, const QString& what)
{
    if (!Visible)
        return;
    const bool last = done >= total;
    // The first call draws at once because the timer has not started. A Stage also restarts the
    // timer, so a Count right after it may be skipped.
    if (!last && SinceDrawn.isValid() && SinceDrawn.elapsed() < 100)
        return;
    // A total of 0 counts as finished, which also avoids dividing by zero.
    const int64_t percent = total > 0 ? done * 100 / total : 100;
    Show(QString("%1 of %2 %3 (%4%)").arg(done).arg(total).arg(what).arg(percent));
}

void TTerminalProgress::Show(const QString& text)
{
    if (!Visible)
        return;
    std::fputs(kClearLine, Stream);
    std::fputs((Command + ": " + text).toLocal8Bit().constData(), Stream);
    std::fflush(Stream);
    Drawn = true;
    SinceDrawn.start();
}

void TTerminalProgress::Hide()
{
    if (!Visible || !Drawn)
        return;
    std::fputs(kClearLine, Stream);
    std::fflush(Stream);
    Drawn = false;
}
