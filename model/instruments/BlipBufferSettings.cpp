/*
 * Reads or writes the four band-limiting settings in a fixed order that saved data depends on.
 */
#include "model/instruments/BlipBufferSettings.h"

#include "model/project/ProjectBuffer.h"

namespace ostra {

void BlipBufferSettings::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(trebleAtt_);
    buffer.Serialize(trebleFreq_);
    buffer.Serialize(bassFreq_);
    buffer.Serialize(cooldown_);
}

} // namespace ostra
