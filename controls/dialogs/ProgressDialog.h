#pragma once
// Shows a step text and a progress bar while a task runs on a worker
// thread; it is that task's progress interface. The worker reports through
// atomics (and a small lock for the text); the UI thread mirrors them into
// the controls each tick and closes the dialog two ticks after the task is
// done, so the full bar is drawn for one frame.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "controls/dialogs/PropertyDialog.h"
#include "platform/ISlowTaskInterface.h"

namespace ostra {

class Label;
class ProgressBar;

class ProgressDialog : public PropertyDialog, public ISlowTaskInterface {
public:
    static constexpr DialogFlags ProgressDialogFlags = DialogFlags(28817);
    static constexpr int DialogWidth = 300;

    ProgressDialog(ControlWindow& window, const std::string& title, const std::string& description);

    void SetProgress(float progress) override;
    void SetProgress(const std::optional<std::string>& step, float progress) override;
    bool ShouldAbort() const override { return cancelled.load(std::memory_order_acquire); }
    void MarkTaskDone() override;

    void Close(DialogResult res) override;
    void Tick(float delta) override;

    Label* StepLabel() const { return stepLabel; }
    ProgressBar* Bar() const { return bar; }

private:

    int doneCounter = 2;
    std::atomic<bool> done{false};
    std::atomic<float> progress{0.0f};
    std::atomic<bool> cancelled{false};
    mutable std::mutex stepMutex;
    std::optional<std::string> step;
    Label* stepLabel = nullptr;
    ProgressBar* bar = nullptr;
};

} // namespace ostra
