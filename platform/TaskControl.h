// Long work that the user may stop. The work runs with a TTaskControl made
// current on its thread (TTaskScope); its loops call CheckCancel(), which
// throws TTaskCancelled once a stop was asked, and ReportProgress(). On a
// thread with no current task both do nothing, so the same loops serve
// glbtool, the window's own paints and the tests unchanged.
//
// The control is reached through the thread rather than a parameter so that
// the renderers and the file code keep their signatures: a check is one
// line in a per-copy or per-symbol loop.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <thread>

// Thrown by CheckCancel() on the worker when the user stopped the work.
// Whatever the work was building is dropped on the way out.
struct TTaskCancelled : std::exception {
    const char* what() const noexcept override { return "cancelled"; }
};

class TTaskControl {
public:
    void Cancel() { Stop.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return Stop.load(std::memory_order_relaxed); }
    // `done` of `total` steps; a total of 0 means the amount is not known.
    void SetProgress(int64_t done, int64_t total)
    {
        Total.store(total, std::memory_order_relaxed);
        Done.store(done, std::memory_order_relaxed);
    }
    int64_t DoneSteps() const { return Done.load(std::memory_order_relaxed); }
    int64_t TotalSteps() const { return Total.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> Stop{false};
    std::atomic<int64_t> Done{0};
    std::atomic<int64_t> Total{0};
};

// Makes `control` the current task of this thread for the scope's lifetime.
class TTaskScope {
public:
    explicit TTaskScope(TTaskControl& control);
    ~TTaskScope();
    TTaskScope(const TTaskScope&) = delete;
    TTaskScope& operator=(const TTaskScope&) = delete;

private:
    TTaskControl* Previous;
};

// Where a section must run to its end once begun (a file written in place,
// which a stop half-way would leave damaged), stops are not taken inside it.
class TNoCancelScope {
public:
    TNoCancelScope();
    ~TNoCancelScope();
    TNoCancelScope(const TNoCancelScope&) = delete;
    TNoCancelScope& operator=(const TNoCancelScope&) = delete;

private:
    TTaskControl* Previous;
};

// Throws TTaskCancelled when this thread's task was asked to stop.
void CheckCancel();
// Tells this thread's task how far it got.
void ReportProgress(int64_t done, int64_t total);

// Work beside this thread's own, on a second thread under the same task, so
// that a stop reaches both: two independent parts of one long job (writing
// a picture's file while it is drawn) take both processors. Wait() returns
// once it has ended and throws again whatever it threw; leaving the scope
// without Wait() waits too, and drops what it threw.
class TTaskBeside {
public:
    explicit TTaskBeside(std::function<void()> work);
    ~TTaskBeside();
    TTaskBeside(const TTaskBeside&) = delete;
    TTaskBeside& operator=(const TTaskBeside&) = delete;

    void Wait();

private:
    std::thread Thread;
    std::exception_ptr Failure;
};
