#include "model/MasterChannel.h"

#include "model/ProjectBuffer.h"

namespace ostra {

void MasterChannel::SerializeParameterValues(ProjectBuffer& buffer)
{
    EffectChannel::SerializeParameterValues(buffer);
    buffer.Serialize(finalHighPassFreq_);
    buffer.Serialize(bpm_);
}

} // namespace ostra
