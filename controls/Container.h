/*
 * Declares the tree node that holds child controls, with the type searches written out as
 * templates. `controls` is the ordered list that drawing, ticking, layout and searching share,
 * while `owned` only decides lifetime, so a control can leave the first and stay in the second.
 * Changes to the tree go through `AddControl` and `RemoveControl`, which keep window links and
 * tick counts correct. Derived classes react by overriding the empty notification methods.
 */
#pragma once
// A control with an ordered list of children: attaching and detaching them,
// passing the window down, anchored layout, scroll offsets, drawing in order
// with culling, ticking only subtrees that asked for it, the notifications
// through which it sees its descendants' events, hit testing and focus.
#include <memory>
#include <vector>

#include "controls/ClippedControl.h"

namespace ostra {

class Container : public ClippedControl {
public:
    explicit Container(const ControlContext& ctx);
    ~Container() override;

    const std::vector<Control*>& Controls() const { return controls; }
    // No range check: the index must be from 0 to one below the number of children.
    Control* GetControl(int index) const { return controls[size_t(index)]; }
    int ScrollX() const { return scrollX; }
    int ScrollY() const { return scrollY; }
    bool IsMainEditor() const { return mainEditor; }
    bool ManagesKeyboardFocus() const { return managesFocus; }
    // -1 marks "no layout"; `BeginLayout` stores the real width there and `EndLayout` puts -1
    // back.
    bool IsDoingLayout() const { return preLayoutWidth != -1; }
    bool WantsDisabledPointerDownNotifies() const { return wantsDisabledPointerDownNotifies; }
    bool WantsDisabledPointerUpNotifies() const { return wantsDisabledPointerUpNotifies; }
    bool WantsDisabledPointerMoveNotifies() const { return wantsDisabledPointerMoveNotifies; }
    int NumControlsTickEnabled() const { return numControlsTickEnabled; }
    static Control* FocusedControl() { return focusedControl; }

    // The caller keeps ownership.
    void AddControl(Control* ctrl);
    // The container owns it from now on, also while it is removed.
    template <typename T>
    T* AddOwnedControl(std::unique_ptr<T> ctrl)
    {
        // Taken before the move, which leaves `ctrl` null.
        T* raw = ctrl.get();
        owned.push_back(std::move(ctrl));
        AddControl(raw);
        return raw;
    }
    void RemoveControl(Control* ctrl);
    void RemoveAllControls();
    // Also passes the window, or null on detaching, to every descendant.
    void SetParentWindow(ControlWindow* win) override;
    void IncrementControlTickEnabled(int delta);
    void TickWithChildren(float delta);
    void RenderChildControlsAndContainers(GraphicsBase& g);
    void RenderChildControls(GraphicsBase& g, bool containers);
    void OnRender(GraphicsBase& g) override;
    void BeginLayout(int layoutWidth, int layoutHeight);
    void EndLayout(bool restore);
    void ResizeToContent(int margin, bool adjustWidth, bool adjustHeight, bool fireResizeEvent);
    Point ControlToWindow(Point p) const override;
    Point WindowToControl(Point p) const override;
    using Control::ControlToWindow;
    using Control::WindowToControl;

    Control* FindControlByUserData(const void* o, bool recurse) const;
    template <typename T>
    void GetAllControlsOfType(std::vector<T*>& list, bool recurse) const;
    template <typename T>
    T* FindControlOfType() const;
    template <typename T>
    T* FindControlOfTypeAt(Point winPos) const;
    template <typename T>
    T* FindLastControlOfType() const;

    // Focus.
    void SetFocusedControl(Control* ctrl, bool tab);
    // Static because focus belongs to no single container.
    static void StaticClearKeyboardFocus();
    void ClearFocusIfInWrongContainer();
    void FocusToNextControl(bool tab);
    bool RecurseFocusToNextControl(Container* cont, bool& foundCurrent, Control*& firstControl,
                                   Control*& nextControl);

    // Notifications from descendants.
    virtual void OnContainerMouseWheelNotify(Control*, PointerEventArgs&, bool) {}
    virtual void OnContainerHorizontalMouseWheelNotify(Control*, PointerEventArgs&) {}
    virtual void OnContainerPointerMoveNotify(Control*, PointerEventArgs&) {}
    virtual void OnContainerDoubleClickNotify(Control*, PointerEventArgs&) {}
    virtual void OnContainerPointerDownNotify(Control*, PointerEventArgs&, bool) {}
    virtual void OnContainerPointerUpNotify(Control*, PointerEventArgs&) {}
    virtual void OnContainerTouchClickNotify(Control*, PointerEventArgs&) {}
    virtual void OnContainerTouchDoubleClickNotify(Control*, PointerEventArgs&) {}
    virtual void OnContainerTouchFlingNotify(Control*, PointerEventArgs&) {}
    virtual void OnContainerMouseEnterNotify(Control*) {}
    virtual void OnContainerMouseLeaveNotify(Control*) {}
    // Called once the child is in the list with its parent set; `OnControlRemoved` comes after it
    // has left the list and lost both parent and window.
    virtual void OnControlAdded(Control*) {}
    virtual void OnControlRemoved(Control*) {}
    // Returns true only when the offset changed. The value is not clamped here, so limits are up
    // to the caller or an override.
    virtual bool SetScrollX(int value);
    virtual bool SetScrollY(int value);
    virtual Rectangle GetContentRect() const;
    // Returns the control under `winPos` and sets `ctrlPos` to the point relative to that control.
    // The result is this container itself when no child is hit.
    virtual Control* GetControlAt(Point winPos, Point& ctrlPos);
    virtual void GatherChildrenToTick(float delta, std::vector<Control*>& toTick);

    Event<Container*> Scrolled;

protected:
    void OnResize(ResizeEventArgs& e) override;
    void RaiseScrolled()
    {
        if (!Scrolled.Empty())
            Scrolled.Raise(this);
    }
    void SetIsMainEditor(bool value) { mainEditor = value; }
    void SetManagesKeyboardFocus(bool value) { managesFocus = value; }

    int32_t scrollX = 0;
    int32_t scrollY = 0;
    bool mainEditor = false;
    bool managesFocus = false;
    bool wantsDisabledPointerDownNotifies = false;
    bool wantsDisabledPointerUpNotifies = false;
    bool wantsDisabledPointerMoveNotifies = false;
    // One pointer for the whole program, shared by all containers. It does not own the control.
    static inline Control* focusedControl = nullptr;
    friend class Control;
    std::vector<Control*> controls;
    // Scratch list for `TickWithChildren`, kept as a member so its memory is reused from tick to
    // tick.
    std::vector<Control*> controlsToTick;
    // Ticking descendants at any depth, without this container. It has to match the tree exactly:
    // too low and `GatherChildrenToTick` skips controls that want ticks.
    int32_t numControlsTickEnabled = 0;
    int32_t preLayoutWidth = -1;
    int32_t preLayoutHeight = -1;

private:
    // Grows with `AddOwnedControl` and is emptied only in the destructor, so pointers to owned
    // controls stay valid through removal and adding again.
    std::vector<std::unique_ptr<Control>> owned;
};

// Defined here because it needs the complete `Container`. The search starts at the parent, so a
// container never finds itself, and derived types match too.
template <typename T>
T* Control::FindContainerOfType() const
{
    for (Container* c = container; c; c = c->ParentContainer())
        if (T* t = dynamic_cast<T*>(c))
            return t;
    return nullptr;
}

// Appends to `list` without clearing it. Derived types match, and a container comes before its own
// descendants.
template <typename T>
void Container::GetAllControlsOfType(std::vector<T*>& list, bool recurse) const
{
    for (Control* c : controls) {
        if (T* t = dynamic_cast<T*>(c))
            list.push_back(t);
        if (recurse)
            if (auto* inner = dynamic_cast<Container*>(c))
                inner->GetAllControlsOfType(list, true);
    }
}

template <typename T>
T* Container::FindControlOfType() const
{
    // Matches the exact type among direct children: a class derived from T is passed over, unlike
    // in `GetAllControlsOfType`. The equal `typeid` is what makes the `static_cast` valid.
    for (Control* c : controls)
        if (typeid(*c) == typeid(T))
            return static_cast<T*>(c);
    return nullptr;
}

template <typename T>
T* Container::FindControlOfTypeAt(Point winPos) const
{
    // Goes from the first child on, so where two of the same type overlap, the one drawn lower is
    // returned. Hidden children are not filtered out.
    for (Control* c : controls)
        if (typeid(*c) == typeid(T) && c->HitTest(winPos))
            return static_cast<T*>(c);
    return nullptr;
}

template <typename T>
T* Container::FindLastControlOfType() const
{
    // The same exact match from the end of the list, giving the child of that type that is drawn
    // last.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if (typeid(**it) == typeid(T))
            return static_cast<T*>(*it);
    return nullptr;
}

} // namespace ostra
