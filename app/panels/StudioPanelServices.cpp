/*
 * Forwards the panels' requests to the application object: changes become application events, and
 * editor openings, live values and sample stopping become direct calls. Parameter actions go
 * through the runner instead, with the application's window as their parent argument. Window,
 * project and undo manager are fetched anew on every call, so nothing here goes stale when the
 * application replaces them.
 */
#include "app/panels/StudioPanelServices.h"

#include "app/OstraStudio.h"
#include "app/ParameterActionRegistry.h"
#include "model/parameters/IParameterProvider.h"

namespace ostra {

std::string StudioPanelServices::ParameterActionIcon(const std::string& className) const
{
    return ParameterActionRegistry::Icon(className);
}

bool StudioPanelServices::ExecuteParameterAction(const ParameterInfo& param, IParameterProvider* provider,
                                                 std::function<void()> completed)
{
    return actions.Execute(app.Window(), param, provider, std::move(completed));
}

void StudioPanelServices::ExecuteParameterActionContextMenu(const ParameterInfo& param, IParameterProvider* provider)
{
    actions.ExecuteContextMenu(app.Window(), param, provider);
}

// Handlers compare the whole object, not the provider part of it.
void StudioPanelServices::RaiseObjectRenamed(IParameterProvider* provider)
{
    // The cast to void yields the start of the most derived object. If an object at 0x1000 has its
    // provider part at 0x1010, the event carries 0x1000; a null provider stays null.
    app.ObjectRenamed.Raise(dynamic_cast<const void*>(provider));
}

// The pointer is dereferenced unchecked, so a project must be loaded before a panel asks for it.
// The same holds for the undo manager below.
ostra::Project& StudioPanelServices::Project() { return *app.Project(); }

ostra::UndoRedoManager& StudioPanelServices::UndoRedo() { return *app.UndoRedoManager(); }

void StudioPanelServices::RaiseAccentColorChanged(IParameterController* controller)
{
    app.AccentColorChanged.Raise(controller);
}

void StudioPanelServices::RaiseParameterControlChanged(IParameterController* controller, const ParameterInfo* param,
                                                       Channel* channel)
{
    app.ParameterControlChanged.Raise(controller, param, channel);
}

void StudioPanelServices::StartEditEnvelope(Envelope* envelope) { app.StartEditEnvelope(envelope); }

void StudioPanelServices::StartEditAutomationTrack(AutomationTrack* track, int32_t barIndex)
{
    app.StartEditAutomationTrack(track, barIndex);
}

void StudioPanelServices::StartEditPianoRollTrack(PianoRollTrack* track, int32_t barIndex, int32_t noteParamId)
{
    app.StartEditPianoRollTrack(track, barIndex, noteParamId);
}

int32_t StudioPanelServices::GetPlayingEnvelopeValues(int32_t controllerId, int32_t envelopeId,
                                                      std::span<EnvelopeTimeValue> values) const
{
    return app.GetPlayingEnvelopeValues(controllerId, envelopeId, values);
}

void StudioPanelServices::StopAllSamples() { app.StopAllSamples(); }

} // namespace ostra
