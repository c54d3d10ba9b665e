/*
 * Holds the state of one header: an expansion described by a ratio, a direction and two heights,
 * and a blink described by the seconds left. Each of the two records its own tick request, so one
 * can end without stopping the other. Owners adjust the look and react through the public
 * delegates, which may stay empty, and through the Click event.
 */
#pragma once
// A header of an accordion: icon, text, extra icons and an arrow at the
// right end, hover and blink highlights, and in the Expand style the panel
// below it, opened and closed over 0.1 s on a square-root curve.
#include <functional>
#include <string>
#include <vector>

#include "controls/Container.h"
#include "controls/accordion/AccordionButtonStyle.h"
#include "render/types/Color.h"

namespace ostra {

class AccordionExpandablePanel;

class AccordionButton : public Container {
public:
    // The position in the list is the index handed to the extra icon delegates.
    struct ExtraIconInfo {
        TextureAtlasRef Icon;
        std::string Tooltip;
    };
    using ExtraIconDelegate = std::function<void(AccordionButton*, PointerEventArgs&, int)>;

    AccordionButton(const ControlContext& ctx, std::string text, std::string tooltip, const std::string& imageName,
                    Color foreColor, Color backColor, AccordionButtonStyle style, bool roundTop, bool roundBottom,
                    bool expanded, Color panelCollapsedColor, Color panelExpandedColor);

    bool IsExpanded() const;
    float ExpandRatio() const { return expandRatio; }
    bool IsAnimating() const { return expanding != 0; }
    AccordionExpandablePanel* ExpandableContainer() const { return expandableContainer; }
    int CornerRadius() const { return cornerRadius; }
    int CollapsedHeight() const { return collapsedHeight; }
    int ExpandedHeight() const { return expandedHeight; }
    Color ForeColor() const { return foreColor; }
    Color BackColor() const { return backColor; }
    bool RoundedBottom() const { return roundBottom; }
    // Does not request a redraw; the new corners appear the next time the header is drawn.
    void SetRoundedBottom(bool value) { roundBottom = value; }
    AccordionButtonStyle Style() const { return style; }
    const std::string& Text() const { return text; }
    int BlinkLightening() const;
    const TextureAtlasRef& NavIcon() const { return navIcon; }

    void SetExpanded(bool expanded);
    void ToggleExpand();
    void Blink();
    void AddExtraIcon(const std::string& imageName, const std::string& tooltip);
    int GetExtraIconIndexForPosition(int x) const;
    // To be called by the panel after its own height has changed, since the new expanded height is
    // read from it.
    void ExpandableContainerResized();

    void Tick(float delta) override;
    void OnRender(GraphicsBase& g) override;

    // Raised for clicks beside the extra icons, whatever the style.
    Event<AccordionButton*> Click;
    // Asked at each drawing and then replaces the stored text, so it should be quick; Text() still
    // returns the stored one.
    std::function<std::string(AccordionButton*)> GetText;
    std::function<std::string(AccordionButton*)> GetImage;
    // Gets true when fully open and false when closed; not called for steps in between.
    std::function<void(AccordionButton*, bool)> ExpandedChanged;
    ExtraIconDelegate ExtraIconPointerDown;
    ExtraIconDelegate ExtraIconClicked;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnResize(ResizeEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerLeave() override;
    void OnTouchClick(PointerEventArgs& e) override;

private:
    void UpdateNavIcon();
    const TextureAtlasRef& GetIconInternal();
    void ClickInternal(PointerEventArgs& e);
    void ResizeHeader(int h);
    void RaiseExpandedChanged();

    // From 0 (closed) to 1 (open), before the root is applied to the height.
    float expandRatio;
    int32_t cornerRadius;
    int32_t spacingX;
    int32_t collapsedHeight;
    // Header row plus panel, kept up to date while closed so that opening knows its target.
    int32_t expandedHeight;
    // 1 while opening, -1 while closing, 0 at rest.
    int32_t expanding = 0;
    bool roundTop;
    bool roundBottom;
    bool hover = false;
    float imageScale = 1.0f;
    std::string text;
    std::string baseTooltip;
    // Seconds left, counted down in Tick; 0 means no blink.
    float blinkTimer = 0.0f;
    AccordionButtonStyle style;
    Color foreColor;
    Color backColor;
    // Name that icon was last looked up by, compared in GetIconInternal to avoid repeated lookups.
    std::string iconName;
    TextureAtlasRef icon;
    TextureAtlasRef navIcon;
    // Owned by the container's child list; null unless the style is Expand.
    AccordionExpandablePanel* expandableContainer = nullptr;
    std::vector<ExtraIconInfo> extraIcons;
    // True while a tick request of the animation is outstanding; it must be given back exactly
    // once.
    bool animationTicks = false;
    bool blinkTicks = false;
};

} // namespace ostra
