#pragma once
// The handles under the selection that start a linked or an independent
// copy; each knows the instance it stands beside.
#include <cstdint>

#include "controls/capture/CaptureGizmo.h"

namespace ostra {

class SequencerCaptureGizmo : public CaptureGizmo {
public:
    using CaptureGizmo::CaptureGizmo;

    uint64_t PatternIndex = ~uint64_t(0);
};

} // namespace ostra
