#include "app/actions/ChangeChannelInstrumentAction.h"

#include <any>
#include <stdexcept>

#include "app/OstraStudio.h"
#include "app/picker/GeneratorEffectDialog.h"
#include "controls/window/ToastFlags.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"

namespace ostra {

namespace {

InstrumentChannel* TargetChannel(const ParameterInfo& param, IParameterProvider* provider)
{
    try {
        return std::any_cast<InstrumentChannel*>(param.GetCustomActionArg(provider));
    } catch (const std::bad_any_cast&) {
        return nullptr;
    }
}

// Runs once the picker closed with a choice; the channel is looked up again
// by id, since nothing kept the picker from outliving it.
void ApplyChoice(int32_t channelId, Instrument* existing, HashName kind, const std::function<void()>& callback)
{
    OstraStudio* app = OstraStudio::StaticInstance;
    Project* project = app ? app->Project() : nullptr;
    InstrumentChannel* channel = project ? dynamic_cast<InstrumentChannel*>(project->FindChannel(channelId)) : nullptr;
    if (!channel || (existing && existing == channel->GetInstrument()) || (!existing && kind.IsEmpty()))
        return;
    UndoRedoManager& undo = *app->UndoRedoManager();
    Instrument* instrument = existing;
    if (existing) {
        undo.BeginTransaction(TransactionScope::Channel, channel->Id(), TransactionFlags::RecreateAllPlayers);
        project->LockPlayerWrite();
    } else {
        undo.BeginTransaction(TransactionScope::Project, -1, TransactionFlags::RecreateAllPlayers);
        project->LockPlayerWrite();
        try {
            GeneratorType::RequireAvailable(kind);
        } catch (const std::exception& error) {
            project->UnlockPlayerWrite();
            undo.AbortTransaction();
            app->DisplayNotification(error.what(), ToastNone);
            return;
        }
        instrument = project->CreateInstrument(
            project->GenerateUniqueInstrumentName(GeneratorType::GetLocalizedNameForName(kind, false)));
        instrument->CreateGenerator(kind);
    }
    channel->ChangeInstrument(instrument);
    project->UnlockPlayerWrite();
    app->InstrumentChannelChanged.Raise(channel);
    undo.EndTransaction(false);
    if (callback)
        callback();
}

} // namespace

void ChangeChannelInstrumentAction::ExecuteAsync(std::function<void()> callback)
{
    InstrumentChannel* channel = param ? TargetChannel(*param, provider) : nullptr;
    if (!channel || !window || !channel->GetSong())
        return;
    auto* dialog = GeneratorEffectDialog::Create(*window, GeneratorEffectMode::ChangeInstrument,
                                                 channel->GetSong()->Project(), channel->GetInstrument());
    const int32_t channelId = channel->Id();
    dialog->ShowDialogAsync([dialog, channelId, callback](DialogResult result) {
        if (result == DialogResult::OK)
            ApplyChoice(channelId, dialog->SelectedExistingInstrument(), dialog->SelectedTypeName(), callback);
    });
}

} // namespace ostra
