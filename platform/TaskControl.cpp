/*
 * Keeps a per-thread pointer to the current task, which the scopes swap and put back, so they nest
 * and must end in reverse order. CheckCancel() and ReportProgress() read it, and TTaskBeside hands
 * it to a second thread.
 */
#include "platform/TaskControl.h"

#include <utility>

namespace {

thread_local TTaskControl* CurrentTask = nullptr;

}  // namespace

TTaskScope::TTaskScope(TTaskControl& control) : Previous(CurrentTask)
{
    CurrentTask = &control;
}

TTaskScope::~TTaskScope()
{
    CurrentTask = Previous;
}

TNoCancelScope::TNoCancelScope() : Previous(CurrentTask)
{
    CurrentTask = nullptr;
}

TNoCancelScope::~TNoCancelScope()
{
    CurrentTask = Previous;
}

void CheckCancel()
{
    if (CurrentTask && CurrentTask->Cancelled())
        throw TTaskCancelled();
}

void ReportProgress(int64_t done, int64_t total)
{
    if (CurrentTask)
        CurrentTask->SetProgress(done, total);
}

TTaskBeside::TTaskBeside(std::function<void()> work)
{
    TTaskControl* task = CurrentTask;
    // The pointer is captured because a new thread starts with its own null CurrentTask.
    Thread = std::thread([this, task, work = std::move(work)] {
        CurrentTask = task;
        try {
            work();
        } catch (...) {
            Failure = std::current_exception();
        }
    });
}

TTaskBeside::~TTaskBeside()
{
    if (Thread.joinable())
        Thread.join();
}

void TTaskBeside::Wait()
{
    if (Thread.joinable())
        Thread.join();
    // Read only after the join, so the worker has finished writing it. The exchange clears it, so
    // a second Wait() throws nothing.
    if (Failure)
        std::rethrow_exception(std::exchange(Failure, nullptr));
}
