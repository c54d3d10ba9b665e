/*
 * Defines the base element of the control tree and the contract its subclasses rely on. A control
 * links upward to a container and to a window, and either may be null while it is detached.
 * Changed values pass through SetAndMarkDirty, whose result tells callers whether events are due.
 * Subclasses react by overriding the On hooks, while other code subscribes to the Event members;
 * for resizing, the hook runs before the event. Drag state is static and thus shared by all
 * controls.
 */
#pragma once
// The element every thing on screen derives from: geometry relative to the
// parent, visibility and enabling, dirty marking, ticking, coordinate
// transforms, the Send entry points of input routing and capture operations.
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <memory>
#include <string>
#include <vector>

#include "controls/AnchorStyles.h"
#include "controls/events/CharEventArgs.h"
#include "controls/events/KeyEventArgs.h"
#include "controls/events/PointerEventArgs.h"
#include "controls/events/ResizeEventArgs.h"
#include "model/base/Event.h"
#include "platform/input/Keys.h"
#include "render/Cursors.h"
#include "render/TextureAtlasRef.h"
#include "render/types/Point.h"
#include "render/types/PointF.h"
#include "render/types/Rectangle.h"
#include "render/window/ControlContext.h"

namespace ostra {

// Container derives from Control, so its header needs this class complete and cannot be included
// here. The names below are used only through pointers and references, for which a declaration is
// enough.
class CaptureGizmo;
class CaptureOperation;
class CommandList;
class Container;
class ControlWindow;
class Dialog;
class DpiScaling;
class GraphicsBase;
class Theme;
class TopContainer;
class ToolkitApplication;
struct Fonts;

enum class CaptureOperationState : int32_t { Starting = 0, Updating = 1, Ending = 2, Aborting = 3, ButtonClick = 4 };

class Control {
public:
    using PointerEvent = Event<Control*, PointerEventArgs&>;
    using ControlEvent = Event<Control*>;

    // The context is kept by address, not copied, so it has to outlive the control.
    explicit Control(const ControlContext& ctx);
    virtual ~Control();
    // Parents, the window and the static focus and capture pointers identify a control by its
    // address. A copy would carry the same links without being known to any of them.
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Tree and context.
    Container* ParentContainer() const { return container; }
    ControlWindow* ParentWindow() const { return window; }
    bool HasParent() const { return container != nullptr; }
    const ControlContext& Context() const { return *context; }
    // These accessors dereference the context's pointers unchecked, so the matching member has to
    // be set before use. Only the constructor allows for a null Dpi.
    GraphicsBase& Graphics() const { return *context->Graphics; }
    ostra::Fonts& GetFonts() const { return *context->Fonts; }
    const ostra::DpiScaling& Dpi() const { return *context->Dpi; }
    const ostra::Theme& GetTheme() const { return *context->Theme; }
    ToolkitApplication* App() const;
    TopContainer* ParentTopContainer() const;
    // False for a control in a detached subtree, because ParentTopContainer requires the chain to
    // end at the window's root.
    bool IsContainedByMainWindow() const { return ParentTopContainer() != nullptr; }
    Dialog* ParentDialog() const;
    Container* ParentMajorControl() const;
    Container* ParentKeyboardFocusControl() const;
    template <typename T>
    T* FindContainerOfType() const;
    bool IsInContainer(const Container* cont) const;
    // Sets only the back pointer and recomputes the anchor distances. It does not touch the
    // container's list of children or the window pointer.
    void SetParentContainer(Container* c);
    bool IsInScrollingContainerThatCanScrollVertically() const;
    Point MouseCursorPosition() const;
    Point LastPointerPosition() const;
    ModifierKeys GetModifierKeys() const;

    // Geometry.
    int Left() const { return left; }
    int Top() const { return top; }
    int Width() const { return width; }
    int Height() const { return height; }
    // Right and Bottom are exclusive edges: left 10 with width 400 gives 410, the first column
    // past the control.
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    Point Size() const { return Point(width, height); }
    // These distances are as of the last UpdateAnchors call, not computed on demand, so they can
    // differ from the present gap after the parent changes size.
    int RightAnchor() const { return rightAnchor; }
    int BottomAnchor() const { return bottomAnchor; }
    Rectangle GetRectangle() const { return Rectangle(left, top, width, height); }
    Rectangle ClientRectangle() const { return Rectangle(0, 0, width, height); }
    // Computed anew on each call by walking up the containers, so a scrolled or moved ancestor is
    // taken into account without any update here.
    Point WindowPosition() const { return ControlToWindow(Point(0, 0)); }
    Rectangle WindowRectangle() const { return Rectangle(WindowPosition(), Size()); }
    Point TopContainerPosition() const;
    Rectangle TopContainerRectangle() const { return Rectangle(TopContainerPosition(), Size()); }
    Point ParentWindowSize() const;
    bool IsLandscape() const { return true; }
    AnchorStyles Anchor() const { return anchor; }
    void SetAnchor(AnchorStyles value);

    // Coordinates are relative to the parent. This overload leaves the size alone and refreshes
    // the anchor distances.
    void Move(int x, int y, bool fireResizeEvent = true, bool force = false);
    void Move(int x, int y, int w, int h, bool fireResizeEvent = true, bool force = false, bool autoResize = false);
    void Resize(int w, int h, bool fireResizeEvent = true, bool force = false);
    void Resize(Point s, bool fireResizeEvent = true);
    // Runs the hook and the event without changing any geometry; the caller supplies the old and
    // new sizes.
    void SendResize(ResizeEventArgs& e);
    void UpdateAnchors();
    // There is no call to undo this: later moves and resizes still apply, but UpdateAnchors leaves
    // the stored distances as they are.
    void FreezeAnchors() { freezeAnchors = true; }
    void CenterToWindow();

    // An override of one of these needs a matching override of the other, since ScreenToControl,
    // ControlToScreen and TopContainerPosition rely on both. Overriding the Point version in a
    // subclass also hides the two-integer overload there unless it is brought back with a using
    // declaration.
    virtual Point ControlToWindow(Point p) const;
    virtual Point WindowToControl(Point p) const;
    Point ControlToWindow(int x, int y) const { return ControlToWindow(Point(x, y)); }
    Point WindowToControl(int x, int y) const { return WindowToControl(Point(x, y)); }
    Point ScreenToControl(Point p) const;
    Point ControlToScreen(Point p) const;

    // Visibility, enabling, flags.
    bool Visible() const { return visible; }
    void SetVisible(bool value);
    bool VisibleAndParents() const;
    // VisibleAndParents alone can be true for a control that has no window, so drawing-related
    // checks need both parts.
    bool VisibleAndInWindow() const { return VisibleAndParents() && window != nullptr; }
    virtual bool Enabled() const;
    virtual void SetEnabled(bool value);
    virtual bool CanFocus() const;
    // Consulted by Tab travel only. With it off, a focusable control is skipped by Tab but can
    // still take focus through GrabKeyboardFocus.
    bool CanReceiveAutoFocus() const { return allowAutoFocus; }
    // Affects later focus requests only; a control that already holds the focus keeps it.
    void SetCanFocus(bool value) { canFocus = value; }
    void SetAllowAutoFocus(bool value) { allowAutoFocus = value; }
    void ClearFocusIfInvisibleOrDisabled();
    std::string ToolTip() const { return GetTooltipInternal(); }
    void SetToolTip(const std::string& value) { SetAndMarkDirtyString(tooltip, value); }
    // Stored as a bare pointer and not deleted here, so its lifetime is up to whoever sets it.
    const void* UserData() const { return userData; }
    void SetUserData(const void* value) { userData = value; }
    bool SupportsDoubleClick() const { return supportsDoubleClick; }
    void SetSupportsDoubleClick(bool value) { supportsDoubleClick = value; }
    bool SupportsLongPress() const { return supportsLongPress; }
    void SetSupportsLongPress(bool value) { supportsLongPress = value; }
    bool SupportsMultiTouch() const { return supportsMultiTouch; }
    // Tells whether the direct parent's scroll offset moves this control. Turning it off pins the
    // control in place while its siblings scroll, as a fixed header would need. Offsets of
    // containers further up depend on the flags of the containers in between.
    bool ApplyContainerScrollX() const { return applyScrollX; }
    bool ApplyContainerScrollY() const { return applyScrollY; }
    void SetApplyContainerScrollX(bool value) { applyScrollX = value; }
    void SetApplyContainerScrollY(bool value) { applyScrollY = value; }
    virtual bool WantsFullScreenViewport() const { return false; }
    virtual bool CanReceiveLongPress(Point) const { return false; }

    // Dirty marking: store, mark and answer true only when the value changed.
    void MarkDirty() const;
    template <typename T>
    bool SetAndMarkDirty(T& target, T current);
    bool SetAndMarkDirtyString(std::string& target, const std::string& current);

    // Ticking.
    void RequestTickEnabled(bool enabled);
    // The count lets several users request ticks independently: after two requests and one release
    // it is 1, and ticking stays on.
    bool TickEnabled() const { return tickEnabledCount > 0; }
    int TickEnabledCount() const { return tickEnabledCount; }
    virtual void Tick(float delta);
    static void StaticTick(float) {}

    // Drawing.
    virtual void Render(GraphicsBase& g);
    virtual void OnRender(GraphicsBase& g);

    // Input entry points (ControlRouting.cpp).
    void SendPointerDown(PointerEventArgs& e);
    void SendPointerUp(PointerEventArgs& e);
    void SendPointerMove(PointerEventArgs& e);
    void SendPointerEnter();
    void SendPointerLeave();
    void SendMouseWheel(PointerEventArgs& e);
    void SendMouseHorizontalWheel(PointerEventArgs& e);
    void SendKeyDown(KeyEventArgs& e);
    void SendKeyUp(KeyEventArgs& e);
    void SendChar(CharEventArgs& e);
    void SendLostKeyboardFocus(bool tab);
    void SendAcquiredKeyboardFocus(bool tab);
    void SendMouseDoubleClick(PointerEventArgs& e);
    void SendPointerDownDelayed(PointerEventArgs& e);
    void SendTouchClick(PointerEventArgs& e);
    void SendTouchDoubleClick(PointerEventArgs& e);
    void SendTouchFling(PointerEventArgs& e);
    void SendTouchLongPress(PointerEventArgs& e);
    void SendTouchScaleBegin(PointerEventArgs& e);
    void SendTouchScale(PointerEventArgs& e);
    void SendTouchScaleEnd(PointerEventArgs& e);
    void SendContainerPointerDownNotify(PointerEventArgs& e, bool before, bool disabled);
    void SendContainerPointerUpNotify(PointerEventArgs& e, bool disabled);
    void SendContainerPointerMoveNotify(PointerEventArgs& e, bool disabled);
    void SendContainerMouseWheelNotify(PointerEventArgs& e, bool before);
    void SendContainerHorizontalMouseWheelNotify(PointerEventArgs& e);
    void SendContainerDoubleClickNotify(PointerEventArgs& e);
    void SendContainerTouchClickNotify(PointerEventArgs& e);
    void SendContainerTouchDoubleClickNotify(PointerEventArgs& e);
    void SendContainerTouchFlingNotify(PointerEventArgs& e);
    void SendContainerMouseEnterNotify();
    void SendContainerMouseLeaveNotify();
    void InvokeDoubleClick(PointerEventArgs& e) { RaisePointer(DoubleClick, e); }
    void SendAddedToWindow() { OnAddedToWindow(); }
    void SendRemovingFromWindow() { OnRemovingFromWindow(); }

    // Keyboard focus.
    void GrabKeyboardFocus();
    void ClearKeyboardFocus();
    bool HasKeyboardFocus() const;
    bool IsKeyboardFocusEditor() const;

    // Window pointer capture.
    int CapturePointer();
    void ReleasePointer();
    // The window tells the holder of the capture that another control took
    // it, so an edit bound to the capture can end rather than stay open.
    void SendPointerCaptureLost() { OnPointerCaptureLost(); }
    bool CheckPointerCaptureCookie(int cookie) const;
    void InvalidateCaptureCookie();

    // Capture operations and gizmos (ControlCapture.cpp).
    void RegisterCaptureOperation(CaptureOperation* op);
    bool HasAnyCaptureOperationRequiringTick() const;
    bool StartCaptureOperation(PointerEventArgs& e, CaptureOperation* op);
    bool UpdateCaptureOperation(PointerEventArgs& e, float delta);
    bool EndCaptureOperation(PointerEventArgs& e);
    bool HasCaptureOperation() const;
    static bool StaticHasCaptureOperation();
    bool IsCaptureOperationActive(const CaptureOperation* op) const;
    bool IsCaptureOperationActive(const CaptureOperation* op, bool& thresholdMet) const;
    // The returned pointer hands ownership of the gizmo to the caller.
    virtual std::unique_ptr<CaptureGizmo> CreateGizmo(CaptureOperation* op, float scale, TextureAtlasRef img);
    virtual void UpdateGizmos() {}
    virtual void UpdateGizmoPositionAndActive(CaptureGizmo*) {}
    template <typename F>
    void ForEachGizmo(F action, bool activeOnly) const;
    void RenderGizmos(CommandList& c);
    void RenderGizmo(CommandList& c, CaptureGizmo& g);
    CaptureGizmo* FindGizmoAtPosition(Point p, bool buttons) const;
    void UpdateGizmoPositionsAndActive();
    void UpdateHighlightedGizmo();
    static void TickGizmoScale(float) {}
    const std::vector<CaptureOperation*>& CaptureOperations() const { return captureOperations; }

    // Cursor and hit test.
    virtual void GetCursor(Point windowPos, CursorHandle& cursor);
    // Takes window coordinates and tests the bare rectangle. Visibility, enabling and clipping by
    // ancestors are not considered, so callers have to check those themselves.
    virtual bool HitTest(Point winPos) const;
    // Changes this control's pointer only; a control with children needs an override to pass the
    // window on to them.
    virtual void SetParentWindow(ControlWindow* win);
    virtual void ValidateIntegrity() {}
    virtual std::string ToString() const;

    // The touch select indicator never shows on this platform.
    void StartTouchSelectIndicator(Point, const std::string&) {}
    void RenderTouchSelectIndicator() {}
    static bool TickTouchSelectIndicator(float) { return false; }
    bool TouchIndicatorVisible() const { return false; }
    bool HideTouchSelectIndicator();

    PointerEvent PointerDown, PointerDownDelayed, PointerUp, PointerMove, DoubleClick, TouchClick, TouchDoubleClick,
        TouchFling, MouseWheel;
    PointerEvent ContainerPointerDownNotify, ContainerPointerUpNotify, ContainerPointerMoveNotify,
        ContainerDoubleClickNotify, ContainerTouchClickNotify, ContainerTouchFlingNotify;
    ControlEvent ContainerMouseEnterNotify, ContainerMouseLeaveNotify, VisibilityChanged, PointerEnter, PointerLeave;
    // Rendering, GetCursorEvent and CaptureOperationStarting pass no sender, unlike the other
    // events, so a handler shared by several controls cannot tell from the arguments which one
    // raised them.
    Event<Control*, float> Ticking;
    Event<GraphicsBase&> Rendering;
    Event<Control*, ResizeEventArgs&> Resized;
    Event<Point, CursorHandle&> GetCursorEvent;
    Event<Point, CaptureOperation*> CaptureOperationStarting;

    // The process-wide drag state.
    static CaptureOperation* captureOperation;
    static Control* captureControl;
    static int captureThreshold;
    static bool captureThresholdMet;
    static Point capturePointerPos;
    static Point captureLastPointerPos;
    static Point captureToGizmoVirtualPos;
    static Point captureToGizmoDisplayPos;
    static Point gizmoVirtualToDisplayPos;

protected:
    // The hooks from here on do nothing by default, so a direct subclass can override them without
    // calling the base.
    virtual void OnPointerDown(PointerEventArgs&) {}
    virtual void OnPointerDownDelayed(PointerEventArgs&) {}
    virtual void OnPointerUp(PointerEventArgs&) {}
    virtual void OnMouseDoubleClick(PointerEventArgs&) {}
    virtual void OnResize(ResizeEventArgs&) {}
    virtual void OnPointerMove(PointerEventArgs&) {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerLeave() {}
    virtual void OnMouseWheel(PointerEventArgs&) {}
    virtual void OnKeyDown(KeyEventArgs&) {}
    virtual void OnKeyUp(KeyEventArgs&) {}
    virtual void OnTouchClick(PointerEventArgs&) {}
    virtual void OnTouchDoubleClick(PointerEventArgs&) {}
    virtual void OnTouchScaleBegin(PointerEventArgs&) {}
    virtual void OnTouchFling(PointerEventArgs&) {}
    virtual void OnLostKeyboardFocus(bool) {}
    virtual void OnAcquiredKeyboardFocus(bool) {}
    virtual void OnVisibleChanged() {}
    virtual void OnAddedToWindow() {}
    virtual void OnRemovingFromWindow() {}
    virtual void OnPointerCaptureLost() {}
    virtual void OnCaptureOperationStarting(Point, CaptureOperation*) {}
    virtual void OnCaptureOperationEnding(Point, CaptureOperation*) {}
    // ToolTip reads through this hook, so an override can compute the text on demand; SetToolTip
    // still changes only the stored string.
    virtual std::string GetTooltipInternal() const { return tooltip; }
    virtual void OnTouchLongPress(PointerEventArgs&) {}
    virtual void OnTouchScale(PointerEventArgs&) {}
    virtual void OnTouchScaleEnd(PointerEventArgs&) {}

public:
    // Public because the window and the routing code call them directly.
    virtual void OnMouseHorizontalWheel(PointerEventArgs&) {}
    virtual void OnChar(CharEventArgs&) {}
    // Focus changes call these directly (Container::SetFocusedControl).
    void CallLostKeyboardFocus(bool tab) { OnLostKeyboardFocus(tab); }
    void CallAcquiredKeyboardFocus(bool tab) { OnAcquiredKeyboardFocus(tab); }
    void CallOnResize(ResizeEventArgs& e) { OnResize(e); }
    void CallCaptureOperationEnding(Point p, CaptureOperation* op) { OnCaptureOperationEnding(p, op); }

protected:
    // C++ does not let a derived class reach protected members through a plain Control pointer.
    // Container handles its children by such pointers, hence the friendship.
    friend class Container;

    // Passes this as the sender. The arguments go by reference, so changes made by one handler are
    // visible to the code that raised the event.
    void RaisePointer(PointerEvent& event, PointerEventArgs& e)
    {
        if (!event.Empty())
            event.Raise(this, e);
    }
    void RaiseControl(ControlEvent& event)
    {
        if (!event.Empty())
            event.Raise(this);
    }
    void RaiseResized(ResizeEventArgs& e)
    {
        if (!Resized.Empty())
            Resized.Raise(this, e);
    }
    // The ancestors up to and including the first dialog, nearest first.
    template <typename F>
    void ForEachNotifiedAncestor(F f) const;

    // Not an owning pointer. The destructor uses it to take the control off its parent, so it has
    // to be null or valid at that time.
    Container* container = nullptr;
    ControlWindow* window = nullptr;
    // Has no default because the constructor takes a reference and sets it, so it is not null.
    const ControlContext* context;
    AnchorStyles anchor = AnchorTopLeft;
    // Relative to the parent's origin and before scrolling; ControlToWindow applies the scroll
    // offset.
    int32_t left = 0;
    int32_t top = 0;
    // A new control is 400 by 400 until it is first resized. Later sizes set through Move or
    // Resize are at least 1.
    int32_t width = 400;
    int32_t height = 400;
    int32_t rightAnchor = 0;
    int32_t bottomAnchor = 0;
    // Holds the control's own wish only. VisibleAndParents and Enabled combine the two flags below
    // with those of the ancestors.
    bool visible = true;
    bool enabled = true;
    bool canFocus = false;
    bool allowAutoFocus = true;
    bool applyScrollX = true;
    bool applyScrollY = true;
    bool supportsDoubleClick = false;
    bool supportsLongPress = false;
    bool supportsMultiTouch = false;
    bool freezeAnchors = false;
    std::string tooltip;
    const void* userData = nullptr;
    int32_t tickEnabledCount = 0;
    // Fixed at construction: 60 scaled by the context's Dpi, or plain 60 without one. A later
    // change of scaling does not update it.
    int32_t scrollNearEdgeMargin;
    std::vector<CaptureOperation*> captureOperations;
    // Set by Container: the tree walks test it instead of casting.
    bool isContainer = false;
};

// Floats and doubles count two NaNs as equal.
template <typename T>
bool Control::SetAndMarkDirty(T& target, T current)
{
    // NaN compares unequal to itself, so without the extra test storing NaN over NaN would count
    // as a change and request a redraw each time.
    bool equal = target == current;
    // The compile-time branch keeps isnan away from types it does not accept, such as enums.
    if constexpr (std::is_floating_point_v<T>)
        equal = equal || (std::isnan(target) && std::isnan(current));
    if (equal)
        return false;
    // Stored before MarkDirty, so whatever the window does in response already sees the new value.
    target = current;
    MarkDirty();
    return true;
}

// FindContainerOfType, ForEachNotifiedAncestor and ForEachGizmo are defined
// in Container.h and CaptureOperation.h, where their types are complete.

} // namespace ostra
