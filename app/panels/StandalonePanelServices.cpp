/*
 * Logs each panel event and editor opening as one line of text, in call order, so that a caller
 * can read back what the panels asked for. Parameter actions are logged too, then really run
 * through the action runner on the given window, which may be null.
 */
#include "app/panels/StandalonePanelServices.h"

#include "app/ParameterActionRegistry.h"
#include "model/envelopes/Envelope.h"
#include "model/parameters/IParameterController.h"
#include "model/parameters/ParameterInfo.h"
#include "model/song/Track.h"

namespace ostra {

std::string StandalonePanelServices::ParameterActionIcon(const std::string& className) const
{
    return ParameterActionRegistry::Icon(className);
}

bool StandalonePanelServices::ExecuteParameterAction(const ParameterInfo& param, IParameterProvider* provider,
                                                     std::function<void()> completed)
{
    // Logged before the action runs, so entries that the action or its completion adds come after
    // this one.
    log.push_back("action " + param.CustomAction());
    return actions.Execute(window, param, provider, std::move(completed));
}

void StandalonePanelServices::ExecuteParameterActionContextMenu(const ParameterInfo& param,
                                                                IParameterProvider* provider)
{
    log.push_back("action menu " + param.CustomAction());
    actions.ExecuteContextMenu(window, param, provider);
}

void StandalonePanelServices::RaiseObjectRenamed(IParameterProvider*) { log.push_back("renamed"); }

void StandalonePanelServices::RaiseAccentColorChanged(IParameterController* controller)
{
    log.push_back("accent " + std::to_string(controller->Id()));
}

void StandalonePanelServices::RaiseParameterControlChanged(IParameterController* controller, const ParameterInfo* param,
                                                           Channel*)
{
    // Controller and parameter are dereferenced for the text and must not be null; the channel is
    // ignored. Id 5 and the name Volume give "control changed 5 Volume".
    log.push_back("control changed " + std::to_string(controller->Id()) + " " + param->LocalizedName());
}

void StandalonePanelServices::StartEditEnvelope(Envelope* envelope)
{
    log.push_back("edit envelope " + std::to_string(envelope->Id()));
}

void StandalonePanelServices::StartEditAutomationTrack(AutomationTrack*, int32_t)
{
    log.push_back("edit automation");
}

// Only the note parameter id reaches the log: 0 gives "edit piano roll 0", whatever the track and
// bar.
void StandalonePanelServices::StartEditPianoRollTrack(PianoRollTrack*, int32_t, int32_t noteParamId)
{
    log.push_back("edit piano roll " + std::to_string(noteParamId));
}

} // namespace ostra
