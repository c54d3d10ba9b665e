/*
 * Serializes one placement as bar, length and pattern reference, in that order.
 */
#include "model/song/PatternInstance.h"

#include "model/project/ProjectBuffer.h"

namespace ostra {

void PatternInstance::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(Bar);
    buffer.Serialize(Len);
    buffer.Serialize(Pattern);
}

} // namespace ostra
