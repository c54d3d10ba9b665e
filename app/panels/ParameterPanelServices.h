#pragma once
// What a parameter panel needs of the application: the project with its
// player lock and versions, the undo history, the application events it
// raises, the editors it opens and the live envelope values it previews. The
// program's implementation is StudioPanelServices over the controller; tests
// and the gallery bring a standalone one with their own project and history.
#include <cstdint>
#include <span>

#include "controls/parameters/ParameterBuilderServices.h"
#include "engine/readback/ReadbackQueries.h"

namespace ostra {

class AutomationTrack;
class Channel;
class Envelope;
class IParameterController;
class PianoRollTrack;
class Project;
class UndoRedoManager;

class ParameterPanelServices : public ParameterBuilderServices {
public:
    virtual ostra::Project& Project() = 0;
    virtual ostra::UndoRedoManager& UndoRedo() = 0;

    virtual void RaiseAccentColorChanged(IParameterController* controller) = 0;
    virtual void RaiseParameterControlChanged(IParameterController* controller, const ParameterInfo* param,
                                              Channel* channel) = 0;

    virtual void StartEditEnvelope(Envelope* envelope) = 0;
    virtual void StartEditAutomationTrack(AutomationTrack* track, int32_t barIndex) = 0;
    virtual void StartEditPianoRollTrack(PianoRollTrack* track, int32_t barIndex, int32_t noteParamId) = 0;

    // The envelope's values on the notes the instrument player is playing;
    // the count written.
    virtual int32_t GetPlayingEnvelopeValues(int32_t controllerId, int32_t envelopeId,
                                             std::span<EnvelopeTimeValue> values) const = 0;
    virtual void StopAllSamples() = 0;
};

} // namespace ostra
