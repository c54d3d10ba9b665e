#pragma once
// The row of tab names over a parameter panel with more than one tab. The
// tabs share the width in proportion to their text widths; the selected one
// is bold with a thick underline.
#include <string>
#include <vector>

#include "controls/Control.h"
#include "render/types/Color.h"

namespace ostra {

class ParameterTabRow : public Control {
public:
    ParameterTabRow(const ControlContext& ctx, std::vector<std::string> names, int selectedIndex, Color color);

    int SelectedIndex() const { return selectedIndex; }
    void SetSelectedIndex(int value);
    int GetTabIndexForPosition(int x) const;
    void UpdatePositions();
    int ScaleLineForWindow(int w) const;
    const std::vector<int32_t>& TabPositions() const { return tabPosX; }
    const std::vector<std::string>& TabNames() const { return tabNames; }

    void OnRender(GraphicsBase& g) override;

    // Raised on every left release over the row, also on the selected tab.
    Event<ParameterTabRow*, int> SelectedIndexChanged;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnTouchClick(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerLeave() override;
    void OnResize(ResizeEventArgs& e) override;

private:
    void Select(int index);

    std::vector<int32_t> tabPosX;
    std::vector<std::string> tabNames;
    int32_t selectedIndex;
    int32_t hoverIndex = -1;
    int32_t pressedIndex = -1;
    Color color;
};

} // namespace ostra
