#include "controls/dialogs/ProgressDialog.h"

#include <cmath>

#include "controls/dialogs/ProgressBar.h"
#include "controls/widgets/Label.h"
#include "render/DpiScaling.h"

namespace ostra {

ProgressDialog::ProgressDialog(ControlWindow& window, const std::string& title, const std::string& description)
    : WindowDialog(window, title, ProgressDialogFlags)
{
    SetInitialSize(Dpi().ScaleForWindow(float(DialogWidth)));
    InitControls();
    stepLabel = AddOwnedControl(std::make_unique<Label>(Context(), description, true));
    bar = AddOwnedControl(std::make_unique<ProgressBar>(Context()));
    LayOut();
    RequestTickEnabled(true);
}

// The description above the bar, both across the dialog inside its margins.
void ProgressDialog::LayOut()
{
    const int w = width - 2 * margin;
    stepLabel->Move(margin, titleBarSizeY + margin, w, stepLabel->Height());
    bar->Move(margin, stepLabel->Bottom() + margin, w, bar->Height());
    Resize(width, bar->Bottom() + bottomButtonsSize);
    UpdateButtonPositions();
}

void ProgressDialog::SetProgress(float value) { progress.store(value, std::memory_order_release); }

void ProgressDialog::SetProgress(const std::optional<std::string>& newStep, float value)
{
    if (newStep) {
        std::lock_guard lock(stepMutex);
        step = newStep;
    }
    progress.store(value, std::memory_order_release);
}

// Progress first: the tick that sees done reads the full bar.
void ProgressDialog::MarkTaskDone()
{
    progress.store(1.0f, std::memory_order_release);
    done.store(true, std::memory_order_release);
}

// The result field belongs to the UI thread; the worker polls this flag.
void ProgressDialog::Close(DialogResult res)
{
    if (res == DialogResult::Cancel)
        cancelled.store(true, std::memory_order_release);
    WindowDialog::Close(res);
}

void ProgressDialog::Tick(float delta)
{
    WindowDialog::Tick(delta);
    {
        std::lock_guard lock(stepMutex);
        if (step && *step != stepLabel->Text()) {
            stepLabel->SetText(*step);
            LayOut();
        }
    }
    const bool isDone = done.load(std::memory_order_acquire);
    const float value = progress.load(std::memory_order_acquire);
    if (std::fabs(bar->Progress() - value) > 0.01f || isDone)
        bar->SetProgress(value);
    if (isDone && doneCounter > 0 && --doneCounter == 0 && result == DialogResult::None)
        Close(DialogResult::OK);
}

} // namespace ostra
