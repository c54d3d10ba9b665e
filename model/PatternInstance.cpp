/*
 * Reads or writes bar, length and pattern reference, in that fixed order.
 */
#include "model/PatternInstance.h"

#include "model/ProjectBuffer.h"

namespace ostra {

void PatternInstance::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(Bar);
    buffer.Serialize(Len);
    buffer.Serialize(Pattern);
}

} // namespace ostra
