/*
 * Clamps the curve to the parameter's range, also right after reading it, and calls
 * MarkCustomPreset when a level had to move.
 */
#include "model/envelopes/CurveEnvelopeBase.h"

#include "model/project/ProjectBuffer.h"

namespace ostra {

bool CurveEnvelopeBase::ClampValuesToRange()
{
    if (!curve_.ClampToRange(MinValue(), MaxValue()))
        return false;
    MarkCustomPreset();
    return true;
}

void CurveEnvelopeBase::Serialize(ProjectBuffer& buffer)
{
    Envelope::Serialize(buffer);
    curve_.Serialize(buffer);
    if (buffer.IsReading())
        clampedWhileLoading_ = ClampValuesToRange();
}

} // namespace ostra
