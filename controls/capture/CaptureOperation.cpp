/*
 * Connects an operation to its owner: it registers it, picks the cursor, subscribes to ticks if
 * updates or edge scrolling need them, and creates the gizmo if asked.
 */
#include "controls/capture/CaptureOperation.h"

#include "controls/window/ControlWindow.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"

namespace ostra {

CaptureOperation::CaptureOperation(Control& owner, Callback cb, CaptureOperationFlags f, const std::string& gizmoImage,
                                   std::string name)
    : flags(f), callback(std::move(cb)), name(std::move(name)), owner(&owner)
{
    // Asked before registering, since this operation would otherwise count itself and ticking
    // would never be requested.
    const bool ownerAlreadyTicks = owner.HasAnyCaptureOperationRequiringTick();
    owner.RegisterCaptureOperation(this);
    // With several cursor flags set, the first match in this order wins.
    cursor = Has(CaptureCursorSizeNS)   ? Cursors::SizeNS
             : Has(CaptureCursorSizeWE) ? Cursors::SizeWE
             : Has(CaptureCursorMove)   ? Cursors::Move
                                        : Cursors::Default;
    if (RealTimeUpdate() || ScrollsNearEdges()) {
        if (!ownerAlreadyTicks)
            owner.RequestTickEnabled(true);
        Control* self = &owner;
        tickSubscription = owner.Ticking.Subscribe([self](Control*, float delta) {
            if (!self->ParentWindow())
                return;
            // A tick has no pointer event of its own, so one is made from the last pointer
            // position; edge scrolling thus goes on while the pointer rests.
            PointerEventArgs e(self->WindowToControl(self->ParentWindow()->LastPointerPosition()), 1.0f, 1.0f, 1.0f);
            self->UpdateCaptureOperation(e, delta);
        });
    }
    if (Has(CaptureGizmoFlag))
        gizmo = owner.CreateGizmo(this, owner.Dpi().Window(), owner.Graphics().GetTextureAtlasRef(gizmoImage));
}

CaptureOperation::~CaptureOperation()
{
    // Clears the shared pointers so that they don't outlive an operation destroyed in mid-drag.
    if (Control::captureOperation == this) {
        Control::captureOperation = nullptr;
        Control::captureControl = nullptr;
    }
}

} // namespace ostra
