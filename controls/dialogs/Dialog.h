/*
 * ShowDialogAsync stores the callback and goes through ShowDialogInternal, which places the dialog
 * by its flags and pushes it on the stack. Close pops it and then reports the result; on a dialog
 * that isn't on the stack it does nothing, so the callback doesn't run twice for one showing.
 */
#pragma once
// The base of every modal surface: shown asynchronously onto the root
// container's stack, closed with a result that the completion callback
// receives after the pop.
#include <functional>

#include "controls/Container.h"
#include "controls/dialogs/DialogFlags.h"
#include "platform/os/MessageBox.h"

namespace ostra {

class Dialog : public Container {
public:
    using CompletionCallback = std::function<void(DialogResult)>;

    Dialog(ControlWindow& win, DialogFlags flags);

    void ShowDialogAsync(CompletionCallback cb = {});
    virtual void ShowDialogInternal();
    virtual void Close(DialogResult res);
    virtual void OnShowDialog();
    // Asked when Enter is pressed; returning false keeps the dialog open.
    virtual bool CanAccept() const { return true; }
    void FocusToFirstControl();
    bool IsTopDialog() const;
    ostra::DialogResult GetDialogResult() const { return result; }
    DialogFlags Flags() const { return dialogFlags; }
    bool HasFlag(DialogFlags f) const { return (dialogFlags & f) != 0; }
    bool Fullscreen() const { return false; }

    // Without DialogAllowClickOutside the top dialog claims every point, which keeps clicks from
    // what lies below.
    bool HitTest(Point winPos) const override;
    Control* GetControlAt(Point winPos, Point& ctrlPos) override;
    void GatherChildrenToTick(float delta, std::vector<Control*>& toTick) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnKeyDown(KeyEventArgs& e) override;
    void OnTouchClick(PointerEventArgs& e) override;

    ControlWindow& dialogWindow;
    ostra::DialogResult result = ostra::DialogResult::None;
    DialogFlags dialogFlags;
    CompletionCallback callback;
    // Read once in the constructor, and just with DialogPlaceAtCursor.
    Point placeAtCursorPosition;
};

} // namespace ostra
