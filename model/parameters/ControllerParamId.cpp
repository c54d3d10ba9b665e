/*
 * Hashes, prints and stores the pair; the parameter half is a name hash, so it is printed through
 * HashName and stored as a plain value, not as an id.
 */
#include "model/parameters/ControllerParamId.h"

#include "model/base/HashName.h"
#include "model/project/ProjectBuffer.h"
#include "platform/Utils.h"

namespace ostra {

int32_t ControllerParamId::GetHashCode() const
{
    return Utils::HashCombine(ControllerId, ParamId);
}

std::string ControllerParamId::ToString() const
{
    return std::to_string(ControllerId) + ", " + HashName::GetFromHash(ParamId).ToString();
}

void ControllerParamId::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(ControllerId, true);
    buffer.Serialize(ParamId);
}

} // namespace ostra
