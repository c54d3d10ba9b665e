#pragma once
// The progress side of a long task (the progress dialog implements it).
// Every operation may be called from the thread that runs the task.
#include <optional>
#include <string>

namespace ostra {

class ISlowTaskInterface {
public:
    virtual ~ISlowTaskInterface() = default;
    // Progress from 0 to 1; the step text stays as it is.
    virtual void SetProgress(float progress) = 0;
    // Progress, and a new step text when one is given.
    virtual void SetProgress(const std::optional<std::string>& step, float progress)
    {
        (void)step;
        SetProgress(progress);
    }
    // True once the user has cancelled the task.
    virtual bool ShouldAbort() const = 0;
    // The task has finished.
    virtual void MarkTaskDone() {}
};

} // namespace ostra
