#include "TaskControl.h"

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
