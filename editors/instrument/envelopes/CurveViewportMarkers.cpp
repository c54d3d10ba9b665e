// The loop and release markers dragged on the time ruler, snapped to the
// nearer of grid line and vertex.
#include <algorithm>
#include <cmath>

#include "editors/instrument/envelopes/CurveViewport.h"
#include "model/envelopes/CurveEnvelope.h"

namespace ostra {

void CurveViewport::MoveLoopRelease(Point timelinePointer, CaptureOperationState state)
{
    CurveEnvelope* envelope = GetCurveEnvelope();
    if (!envelope || adsr || CaptureLoopRelease() < 0)
        return;
    const int x = timelinePointer.x - Editor().ScaleSizeX();
    float t = Editor().PixelXToEnvelope(x);
    // std::clamp would let NaN through, so it is turned into 0 first.
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    if (snapX) {
        bool snapped = false;
        const int n = FindVertexToSnapX(x);
        const float s = SnapX(t, snapped);
        if (n < 0)
            t = s;
        else {
            const float vertexTime = envelope->GetCurve().Vertices()[size_t(n)].x;
            t = snapped && std::fabs(s - t) <= std::fabs(vertexTime - t) ? s : vertexTime;
        }
    }
    // With both markers set, the dragged one pushes the other so that loop never passes release:
    // with release at 0.6, moving loop to 0.7 sets both to 0.7. An unset marker is not pushed.
    const bool hadBoth = envelope->HasLoopPoint() && envelope->HasReleasePoint();
    float loop = envelope->Loop(), release = envelope->Release();
    if (CaptureLoopRelease() == 0) {
        loop = t;
        if (hadBoth && loop > release)
            release = loop;
    } else {
        release = t;
        if (hadBoth && release < loop)
            loop = release;
    }
    Editor().ConditionalBeginEnvelopeTransaction(state, false);
    envelope->SetLoopAndRelease(loop, release);
    Editor().ConditionalEndEnvelopeTransaction(state);
    SetHoverLoopRelease(CaptureLoopRelease());
    MarkDirty();
}

} // namespace ostra
