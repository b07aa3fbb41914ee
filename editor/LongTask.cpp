#include "editor/LongTask.h"

#include "platform/TaskControl.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

namespace {

std::atomic<bool> StopForTests{false};

// Keeps the user's input from every window but the progress window while
// the work runs (from its first moment, before the progress window shows),
// and takes Escape anywhere as "Отмена". Paints, timers and the worker's
// end still pass.
class TInputBlocker : public QObject {
public:
    explicit TInputBlocker(TTaskControl& control) : Control(control) { qApp->installEventFilter(this); }
    ~TInputBlocker() override { qApp->removeEventFilter(this); }
    QPointer<QWidget> Allowed;  // the progress window, once it shows

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                // Accepting the override makes Escape come as a key press,
                // never as some window's shortcut.
                if (event->type() == QEvent::KeyPress)
                    Control.Cancel();
                else
                    event->accept();
                return true;
            }
            return !InAllowed(watched);
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::Drop: return !InAllowed(watched);
        case QEvent::Close:
            // Closing the window would ask to save the library being read.
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() && !InAllowed(watched)) {
                event->ignore();
                return true;
            }
            return false;
        default: return false;
        }
    }

private:
    // The window system's mouse and key events reach the progress window's
    // QWindow before its widgets: letting only widgets through would keep
    // every click and hover from "Отмена".
    bool InAllowed(QObject* watched) const
    {
        if (!Allowed)
            return false;
        if (watched->isWindowType())
            return static_cast<QWindow*>(watched) == Allowed->windowHandle();
        if (!watched->isWidgetType())
            return false;
        const QWidget* w = static_cast<QWidget*>(watched);
        return w == Allowed || Allowed->isAncestorOf(w);
    }

    TTaskControl& Control;
};

}  // namespace

void SetLongTaskStopForTests(bool on)
{
    StopForTests = on;
}

bool RunLongTask(QWidget* window, const QString& text, const std::function<void()>& work)
{
    TTaskControl control;
    if (StopForTests)
        control.Cancel();
    std::exception_ptr failure;
    bool stopped = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        const TTaskScope scope(control);
        try {
            work();
        } catch (const TTaskCancelled&) {
            stopped = true;
        } catch (...) {
            failure = std::current_exception();
        }
    }));

    TInputBlocker blocker(control);
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);

    std::unique_ptr<QProgressDialog> progress;
    QTimer showTimer;
    showTimer.setSingleShot(true);
    QTimer pollTimer;
    const auto update = [&] {
        if (!progress)
            return;
        const int64_t total = control.TotalSteps();
        const int64_t done = control.DoneSteps();
        if (total > 0) {
            progress->setMaximum(1000);
            progress->setValue(int(std::min<int64_t>(1000, done * 1000 / total)));
        }
        if (control.Cancelled())
            progress->setLabelText(QString::fromUtf8("Остановка…"));
    };
    QObject::connect(&showTimer, &QTimer::timeout, [&] {
        progress = std::make_unique<QProgressDialog>(text, QString::fromUtf8("Отмена"), 0, 0, window);
        progress->setWindowTitle(QString::fromUtf8("Подождите"));
        // Not modal for Qt: a modal window would swallow the keys of the
        // others before the filter sees them, and without a window manager
        // the progress window may never get the keyboard, losing Escape.
        // The filter keeps the other windows from input all the same.
        progress->setWindowModality(Qt::NonModal);
        progress->setMinimumDuration(0);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        QObject::connect(progress.get(), &QProgressDialog::canceled, [&] { control.Cancel(); });
        blocker.Allowed = progress.get();
        update();
        progress->show();
        progress->raise();
        progress->activateWindow();
        pollTimer.start(50);
    });
    QObject::connect(&pollTimer, &QTimer::timeout, update);

    showTimer.start(kProgressDelayMs);
    thread->start();
    if (!thread->isFinished())
        loop.exec();
    thread->wait();
    showTimer.stop();
    pollTimer.stop();
    progress.reset();

    if (failure)
        std::rethrow_exception(failure);
    return !stopped;
}
