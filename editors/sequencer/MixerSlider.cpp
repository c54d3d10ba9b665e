/*
 * Ties a slider to one channel parameter in both directions. A left press opens an undo
 * transaction, value changes during the drag go through ApplyValue into the parameter, and the
 * release closes the transaction. Outside a drag, OnRender copies the parameter into the slider
 * instead. inTransaction decides which direction applies.
 */
#include "editors/sequencer/MixerSlider.h"

#include "app/OstraStudio.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Channel.h"
#include "model/song/Song.h"

namespace ostra {

MixerSlider::MixerSlider(const ControlContext& ctx, Channel& channel, ParameterInfo& parameter,
                         std::string caption)
    : Slider(ctx, parameter.GetValue(&channel).Float(), parameter.GetMinValue(&channel),
             parameter.GetMaxValue(&channel)),
      channel(channel), parameter(parameter), caption(std::move(caption))
{
    SetFormat([this](double v) {
        return this->caption + " " + this->parameter.Format(ParameterValue(float(v)), StringFormatMode::Display);
    });
    SetToolTip(parameter.LocalizedTooltip());
    ValueChanged.Subscribe([this](Control*, double v) { ApplyValue(v); });
}

void MixerSlider::OnRender(GraphicsBase& g)
{
    // Undo and other editors change the value behind the slider's back.
    const double current = parameter.GetValue(&channel).Float();
    if (!inTransaction && current != Value()) {
        // Marks the change as coming from the parameter, so that ApplyValue does not write it
        // back.
        syncing = true;
        SetValue(current);
        syncing = false;
    }
    Slider::OnRender(g);
}

void MixerSlider::OnPointerDown(PointerEventArgs& e)
{
    OstraStudio* app = OstraStudio::StaticInstance;
    if (!e.Handled() && e.Left() && app && app->UndoRedoManager() && !inTransaction) {
        // Opened before the base class sees the press, so a value change made by the press itself
        // already belongs to the undo step.
        app->UndoRedoManager()->BeginTransaction(TransactionScope::Channel, channel.Id(),
                                                 parameter.TransactionFlags());
        inTransaction = true;
    }
    Slider::OnPointerDown(e);
}

void MixerSlider::OnPointerUp(PointerEventArgs& e)
{
    // The base class goes first, so that a last value change still falls inside the transaction.
    Slider::OnPointerUp(e);
    OstraStudio* app = OstraStudio::StaticInstance;
    if (inTransaction && app && app->UndoRedoManager()) {
        inTransaction = false;
        app->UndoRedoManager()->EndTransaction(true);
    }
}

void MixerSlider::ApplyValue(double value)
{
    if (!inTransaction || syncing)
        return;
    Project* project = channel.GetSong() ? channel.GetSong()->Project() : nullptr;
    if (!project || !OstraStudio::StaticInstance || !OstraStudio::StaticInstance->UndoRedoManager() ||
        !OstraStudio::StaticInstance->UndoRedoManager()->HasTransactionInProgress())
        return;
    project->LockPlayerWrite();
    // The write lock must be released even when setting the value throws. The version is only
    // incremented on the path where the value was set.
    try {
        parameter.SetValue(&channel, ParameterValue(float(value)));
    } catch (...) {
        project->UnlockPlayerWrite();
        throw;
    }
    project->UnlockPlayerWrite([this] { channel.IncrementParametersPlayerVersion(); });
}

} // namespace ostra
