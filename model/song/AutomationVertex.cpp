/*
 * Orders, prints and serializes a single vertex, taking the tick before the value each time.
 */
#include "model/song/AutomationVertex.h"

#include <cmath>
#include <sstream>

#include "model/project/ProjectBuffer.h"

namespace ostra {

namespace {

// Plain comparisons with NaN are all false, which would make NaN equal to every number and break a
// sort. Here two NaNs tie and one alone comes first.
int CompareFloatsNaNFirst(float a, float b)
{
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN || bNaN)
        return aNaN == bNaN ? 0 : (aNaN ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

int AutomationVertex::TickAndValueComparer(const AutomationVertex& a, const AutomationVertex& b)
{
    if (a.Tick != b.Tick)
        return a.Tick < b.Tick ? -1 : 1;
    return CompareFloatsNaNFirst(a.Value, b.Value);
}

std::string AutomationVertex::ToString() const
{
    std::ostringstream text;
    text << Tick << " = " << Value;
    return text.str();
}

void AutomationVertex::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(Tick);
    buffer.Serialize(Value);
}

} // namespace ostra
