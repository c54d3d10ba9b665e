/*
 * Caches an envelope's flags and version at construction and detects later edits by comparing
 * versions.
 */
#include "engine/states/EnvelopeState.h"

#include "model/envelopes/Envelope.h"
#include "model/parameters/ParameterInfo.h"

namespace ostra {

EnvelopeState::EnvelopeState(ParameterControllerState* owner, Envelope* envelope, bool manualReleaseMode,
                             int32_t sampleRate, bool trackPreviewTime)
    : trackPreviewTime(trackPreviewTime),
      manualReleaseMode(manualReleaseMode),
      sampleRate(sampleRate),
      envelope(envelope),
      paramCtrlState(owner)
{
    if (!envelope)
        return;
    version = envelope->PlayerVersion();
    volumeStyle = envelope->IsVolumeStyle();
    // Under manual release the value is not forced to zero; IsDoneWhenOff waits for it to fall
    // silent instead.
    forceZeroVolumeAtEnd = volumeStyle && !manualReleaseMode;
    if (const ParameterInfo* parameter = envelope->Parameter())
        highFrequency = parameter->HasFlag(ParameterFlags::EnvelopeHighFrequency);
}

bool EnvelopeState::CheckForUserModifications(const AdvanceContext* /*context*/)
{
    if (!envelope || version == envelope->PlayerVersion())
        return false;
    // Recording the version makes each edit report true once, so a caller must act on that result.
    version = envelope->PlayerVersion();
    return true;
}

} // namespace ostra
