#pragma once
// What a drag over a row of frame bars remembers from the press: the frame
// and value under it, the bar's own value then, the last pointer sample of a
// stroke and where the gizmo sat from the pointer; and the steps of those
// drags that work the same on any row of frame bars.
#include <cstdlib>

#include "controls/capture/CaptureOperation.h"
#include "render/types/Point.h"

namespace ostra {

struct FrameDragCapture {
    int frame = 0;
    float value = 0.0f;
    float frameValue = 0.0f;
    int lastFrame = 0;
    float lastValue = 0.0f;
    Point gizmoOffset;
    Point mobileZoomLastCenter;

    void Begin(int pressedFrame, float pressedValue, float valueOfFrame, const CaptureOperation* op, Point p)
    {
        frame = pressedFrame;
        value = pressedValue;
        frameValue = valueOfFrame;
        lastFrame = frame;
        lastValue = value;
        if (const CaptureGizmo* gizmo = op ? op->Gizmo() : nullptr)
            gizmoOffset = Point(gizmo->DisplayPosition.x - p.x, gizmo->DisplayPosition.y - p.y);
    }

    // Calls put(f, t) for every frame f on the straight line from the last
    // stroke sample (t = 0) to `frame` (t = 1), so a fast stroke leaves no
    // gaps. A stroke still on the last sample's frame is the caller's.
    template <class Put>
    void ForEachFrameSinceLast(int frame, Put&& put) const
    {
        const int n = std::abs(frame - lastFrame);
        const int step = frame > lastFrame ? 1 : -1;
        for (int i = 0; i <= n; i++)
            put(lastFrame + step * i, float(i) / float(n));
    }

    // A range drag selects from the pressed frame to the one under column x;
    // at the release the mobile gizmo centres on the range and the band goes.
    template <class FrameEditor>
    void SelectFromPressedFrame(FrameEditor& editor, int x, CaptureOperationState state) const
    {
        editor.UpdateSelection(x, frame);
        if (state == CaptureOperationState::Ending) {
            editor.CenterMobileValueGizmo();
            editor.ClearSelectionRect();
        }
    }
};

} // namespace ostra
