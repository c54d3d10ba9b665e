#pragma once
// The handle of one edge of a sample-map entry's key range; it remembers the
// key that edge stands for.
#include <cstdint>

#include "controls/capture/CaptureGizmo.h"

namespace ostra {

class SampleMapEditorCaptureGizmo : public CaptureGizmo {
public:
    using CaptureGizmo::CaptureGizmo;

    int32_t NoteValue = -1;
};

} // namespace ostra
