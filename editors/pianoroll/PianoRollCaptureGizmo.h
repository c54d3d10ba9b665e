#pragma once
// Drag handles of the note grid and the parameter lane that know the note
// they act on (and, in the lane, the value they stand for).
#include "controls/capture/CaptureGizmo.h"
#include "model/song/PatternNoteIndex.h"

namespace ostra {

class PianoRollCaptureGizmo : public CaptureGizmo {
public:
    PianoRollCaptureGizmo(CaptureOperation* op, float scale, TextureAtlasRef img) : CaptureGizmo(op, scale, img)
    {
        GizmoColor = SpringGreen;
    }

    PatternNoteIndex NoteIndex;
};

class NoteParamCaptureGizmo : public PianoRollCaptureGizmo {
public:
    using PianoRollCaptureGizmo::PianoRollCaptureGizmo;

    float ParamValue = 0.0f;
};

} // namespace ostra
