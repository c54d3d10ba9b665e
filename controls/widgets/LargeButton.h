/*
 * The tile acts as one button although it is made of several controls: each input handler is
 * paired with a container notification, so a child under the pointer gives the same hover and
 * click as the bare background.
 */
#pragma once
// A wide selectable tile: an icon, a title and an optional wrapped
// description that sets the tile's height.
#include <memory>
#include <string>

#include "controls/Container.h"

namespace ostra {

class ImageBox;
class Label;

class LargeButton : public Container {
public:
    LargeButton(const ControlContext& ctx, const std::string& imageName, const std::string& title,
                const std::string* description, Color foreColor, Color backColor);
    // Defined in the .cpp, where ImageBox and Label are complete types, as unique_ptr needs in
    // order to delete them.
    ~LargeButton() override;

    ControlEvent Click;

    bool Selected() const { return selected; }
    void SetSelected(bool value) { SetAndMarkDirty(selected, value); }
    bool IsHovered() const { return hover; }

    void Render(GraphicsBase& g) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerEnter() override { SetAndMarkDirty(hover, true); }
    void OnPointerLeave() override { SetAndMarkDirty(hover, false); }
    void OnTouchClick(PointerEventArgs&) override { RaiseClick(); }
    void OnTouchDoubleClick(PointerEventArgs&) override { RaiseClick(); }
    // The second press of a quick pair raises Click too, so a double click on a child is not lost.
    void OnContainerDoubleClickNotify(Control*, PointerEventArgs&) override { RaiseClick(); }
    void OnContainerPointerDownNotify(Control* control, PointerEventArgs& e, bool before) override;
    void OnContainerTouchClickNotify(Control*, PointerEventArgs&) override { RaiseClick(); }
    void OnContainerTouchDoubleClickNotify(Control*, PointerEventArgs&) override { RaiseClick(); }
    // Entering a child can mean leaving the tile's own surface, so the child's enter sets the
    // hover again.
    void OnContainerMouseEnterNotify(Control*) override { SetAndMarkDirty(hover, true); }
    void OnContainerMouseLeaveNotify(Control*) override { SetAndMarkDirty(hover, false); }

private:
    void RaiseClick();
    void ClickOnLeftPress(const PointerEventArgs& e);

    std::unique_ptr<ImageBox> image;
    std::unique_ptr<Label> title;
    // Null when the tile was made without a description; the title then uses the regular font
    // instead of the bold one.
    std::unique_ptr<Label> description;
    Color backColor;
    Color foreColor;
    bool hover = false;
    bool selected = false;
};

} // namespace ostra
