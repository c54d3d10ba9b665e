#pragma once
// The progress side of a long task (the progress dialog implements it).
namespace ostra {

class ISlowTaskInterface {
public:
    virtual ~ISlowTaskInterface() = default;
    // Progress from 0 to 1; may be called from the thread that runs the task.
    virtual void SetProgress(float progress) = 0;
    // True once the user has cancelled the task.
    virtual bool ShouldAbort() const = 0;
};

} // namespace ostra
