#pragma once
// The touch handle of a step-list editor's value change; it remembers the
// frame it stands on (sequence envelopes and wave tables).
#include <cstdint>

#include "controls/capture/CaptureGizmo.h"

namespace ostra {

class SequenceEnvelopeEditorCaptureGizmo : public CaptureGizmo {
public:
    using CaptureGizmo::CaptureGizmo;

    int32_t Frame = -1;
};

} // namespace ostra
