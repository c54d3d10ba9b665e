// The one window-wide keyboard focus and Tab travel inside a focus container.
#include "controls/Container.h"

namespace ostra {

// Null clears the focus. A container that does not manage focus ignores the call, so
// GrabKeyboardFocus first looks up one that does. The old control is told before focusedControl
// changes and the new one after, so HasKeyboardFocus is true for each during its own callback.
void Container::SetFocusedControl(Control* ctrl, bool tab)
{
    if (!managesFocus || ctrl == focusedControl || (ctrl && !ctrl->CanFocus()))
        return;
    if (Control* old = focusedControl; old && old->Enabled())
        old->CallLostKeyboardFocus(tab);
    focusedControl = ctrl;
    if (ctrl && ctrl->Enabled())
        ctrl->CallAcquiredKeyboardFocus(tab);
    MarkDirty();
}

void Container::StaticClearKeyboardFocus()
{
    if (Control* old = focusedControl; old && old->Enabled())
        old->CallLostKeyboardFocus(false);
    focusedControl = nullptr;
}

void Container::ClearFocusIfInWrongContainer()
{
    if (focusedControl && !focusedControl->IsInContainer(this))
        SetFocusedControl(nullptr, false);
}

void Container::FocusToNextControl(bool tab)
{
    // With A, B and C focusable in that order, B focused leads to C. C focused, or no focus at
    // all, leaves nextControl null and leads to A.
    ClearFocusIfInWrongContainer();
    bool foundCurrent = false;
    Control* firstControl = nullptr;
    Control* nextControl = nullptr;
    RecurseFocusToNextControl(this, foundCurrent, firstControl, nextControl);
    // After the last focusable control Tab wraps to the first.
    SetFocusedControl(nextControl ? nextControl : firstControl, tab);
}

// Walks depth first in list order, visiting a container before its children. Returning true also
// ends the loops of the outer levels.
bool Container::RecurseFocusToNextControl(Container* cont, bool& foundCurrent, Control*& firstControl,
                                          Control*& nextControl)
{
    for (Control* c : cont->controls) {
        const bool candidate = c->CanFocus() && c->CanReceiveAutoFocus();
        if (!firstControl && candidate)
            firstControl = c;
        if (c == focusedControl) {
            foundCurrent = true;
        } else if (foundCurrent && candidate && !nextControl) {
            nextControl = c;
            return true;
        }
        if (auto* inner = dynamic_cast<Container*>(c))
            if (RecurseFocusToNextControl(inner, foundCurrent, firstControl, nextControl))
                return true;
    }
    return false;
}

} // namespace ostra
