/*
 * Describes one kind of drag and holds what it needs: flags, callback, cursor and an optional
 * gizmo. The operation itself doesn't track whether it is running; that state is in the statics of
 * Control, which compare operations by address. Control calls the callback with a state for each
 * phase and reads the flags to decide on thresholds, ticks and edge scrolling.
 */
#pragma once
// A drag a control declares once: the callback that does the work and the
// flags that say when it starts, updates and ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/Control.h"
#include "controls/capture/CaptureGizmo.h"
#include "render/Cursors.h"

namespace ostra {

enum CaptureOperationFlags : int32_t {
    CaptureNone = 0,
    CaptureRealTimeUpdate = 1,
    // Wins over CaptureThresholdSmall when both are set: 4 pixels of movement instead of 2.
    CaptureThreshold = 2,
    CaptureThresholdMobileOnly = 4,
    CaptureThresholdSmall = 8,
    CaptureThresholdSmallMobileOnly = 16,
    CaptureCursorSizeNS = 32,
    CaptureCursorSizeWE = 64,
    CaptureCursorMove = 128,
    CaptureGizmoFlag = 256,
    CaptureGizmoMobileOnly = 512,
    CaptureGizmoMobileButtonNoCaptureOp = 1024,
    CaptureEndExistingOperation = 2048,
    // Without this flag, a press that ends before its threshold is met gets no callback at all.
    CaptureSupportsAbortState = 4096,
    CaptureSupportsAbortStateMobileOnly = 8192,
    CaptureUpdateOnPointerMove = 65536,
    CaptureUpdateOnTouchScale = 131072,
    CaptureUpdateOnKeyPress = 262144,
    CaptureEndOnPointerUp = 524288,
    CaptureEndOnTouchScaleEnd = 1048576,
    CaptureScrollNearEdgesX = 2097152,
    CaptureScrollNearEdgesY = 4194304,
    // Both axes together: 2097152 + 4194304. Has() accepts a single shared bit, so testing this
    // value is true for either axis.
    CaptureScrollNearEdges = 6291456,
};

// Or-ing a plain enum yields an int, which doesn't convert back; this keeps combined flags usable
// as an argument without a cast.
constexpr CaptureOperationFlags operator|(CaptureOperationFlags a, CaptureOperationFlags b)
{
    return CaptureOperationFlags(int32_t(a) | int32_t(b));
}

class CaptureOperation {
public:
    using Callback = std::function<void(PointerEventArgs& e, CaptureOperationState state, float delta)>;

    // The owner registers the operation and keeps it for its lifetime.
    CaptureOperation(Control& owner, Callback cb, CaptureOperationFlags f, const std::string& gizmoImage = {},
                     std::string name = {});
    ~CaptureOperation();
    // Control holds the operation by address, so a copy would be unregistered and never match the
    // active one.
    CaptureOperation(const CaptureOperation&) = delete;
    CaptureOperation& operator=(const CaptureOperation&) = delete;

    // Calls the callback directly, without starting a capture or touching the shared drag state.
    void InvokeCallbackButtonClick(PointerEventArgs& e) { callback(e, CaptureOperationState::ButtonClick, 0.0f); }

    CaptureOperationFlags Flags() const { return flags; }
    // True if at least one of the given bits is set, not only if all are.
    bool Has(CaptureOperationFlags f) const { return (flags & f) != 0; }
    const Callback& Delegate() const { return callback; }
    CursorHandle Cursor() const { return cursor; }
    CaptureGizmo* Gizmo() const { return gizmo.get(); }
    const std::string& Tooltip() const { return tooltip; }
    void SetTooltip(std::string value) { tooltip = std::move(value); }
    bool HasTooltip() const { return !tooltip.empty(); }
    bool RealTimeUpdate() const { return Has(CaptureRealTimeUpdate); }
    bool ScrollsNearEdges() const { return Has(CaptureScrollNearEdges); }
    const std::string& Name() const { return name; }
    std::string ToString() const { return name; }
    Control& Owner() const { return *owner; }

private:
    CursorHandle cursor = Cursors::Default;
    CaptureOperationFlags flags;
    Callback callback;
    // Null unless CaptureGizmoFlag was given, so callers must check it.
    std::unique_ptr<CaptureGizmo> gizmo;
    std::string tooltip;
    std::string name;
    Control* owner;
    int tickSubscription = 0;
};

// Visits gizmos in the order their operations were registered, skipping operations without one.
// UpdateGizmoPositionsAndActive relies on that stable order.
template <typename F>
void Control::ForEachGizmo(F action, bool activeOnly) const
{
    for (CaptureOperation* op : captureOperations) {
        CaptureGizmo* g = op->Gizmo();
        if (g && (!activeOnly || g->Active))
            action(*g);
    }
}

} // namespace ostra
