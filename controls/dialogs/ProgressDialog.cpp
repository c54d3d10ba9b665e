/*
 * Carries a worker's reports to the UI thread. SetProgress and MarkTaskDone only write shared
 * fields; Tick reads them, updates the label and bar, and closes the dialog once the task is done.
 * Cancelling goes the other way, through a flag the worker has to poll.
 */
#include "controls/dialogs/ProgressDialog.h"

#include <cmath>

#include "controls/dialogs/ProgressBar.h"
#include "controls/forms/PropertyPage.h"
#include "controls/widgets/Label.h"

namespace ostra {

ProgressDialog::ProgressDialog(ControlWindow& window, const std::string& title, const std::string& description)
    : PropertyDialog(window, title, ProgressDialogFlags, DialogWidth)
{
    PropertyPage& page = Properties();
    stepLabel = static_cast<Label*>(page.GetControl(page.AddLabel(std::nullopt, description)));
    bar = static_cast<ProgressBar*>(page.GetControl(page.AddProgressBar(std::nullopt)));
    page.Build();
    RequestTickEnabled(true);
}

void ProgressDialog::SetProgress(float value) { progress.store(value, std::memory_order_release); }

void ProgressDialog::SetProgress(const std::optional<std::string>& newStep, float value)
{
    if (newStep) {
        // A string cannot be stored atomically, so it needs the lock; the float beside it does
        // not.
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
    PropertyDialog::Close(res);
}

void ProgressDialog::Tick(float delta)
{
    PropertyDialog::Tick(delta);
    {
        std::lock_guard lock(stepMutex);
        if (step && *step != stepLabel->Text())
            stepLabel->SetText(*step);
    }
    // Read before the progress, the reverse of MarkTaskDone's writes, so seeing done also means
    // seeing its 1.0.
    const bool isDone = done.load(std::memory_order_acquire);
    const float value = progress.load(std::memory_order_acquire);
    // Changes of 0.01 or less are skipped until done, which forces the exact final value through.
    if (std::fabs(bar->Progress() - value) > 0.01f || isDone)
        bar->SetProgress(value);
    // The counter goes 2, 1, 0, so the second tick that sees done closes. A result already set,
    // such as Cancel, is kept.
    if (isDone && doneCounter > 0 && --doneCounter == 0 && result == DialogResult::None)
        Close(DialogResult::OK);
}

} // namespace ostra
