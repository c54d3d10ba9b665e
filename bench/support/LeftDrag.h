#pragma once
// A left-button drag on a control of a bench window. The window's pointer
// position is moved first, as the real window's would be, because capture
// operations read it from there.
#include "bench/support/BenchWindow.h"
#include "controls/Control.h"
#include "controls/events/PointerEventArgs.h"

namespace ostra::bench {

inline void StartLeftDrag(BenchWindow& window, Control& control, Point at, CaptureOperation& operation)
{
    window.lastCursorPos = control.ControlToWindow(at);
    PointerEventArgs down(PointerEventArgs::ButtonLeft, at, false);
    control.StartCaptureOperation(down, &operation);
}

inline void LeftDragTo(BenchWindow& window, Control& control, Point at)
{
    window.lastCursorPos = control.ControlToWindow(at);
    PointerEventArgs move(PointerEventArgs::ButtonLeft, at, false);
    control.UpdateCaptureOperation(move, 0.0f);
}

} // namespace ostra::bench
