/*
 * Checks a signature against the two tables of supported values and stores it as upper, then
 * lower; reading depends on that order.
 */
#include "model/song/TimeSignature.h"

#include <algorithm>

#include "model/project/ProjectBuffer.h"

namespace ostra {

bool TimeSignature::IsSupported() const
{
    return std::ranges::find(SupportedUppers, upper_) != std::end(SupportedUppers) &&
           std::ranges::find(SupportedLowers, lower_) != std::end(SupportedLowers);
}

void TimeSignature::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(upper_);
    buffer.Serialize(lower_);
}

} // namespace ostra
