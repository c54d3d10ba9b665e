/*
 * Runs an accordion header: input, drawing and the sliding of the panel below it. A click passes
 * through ClickInternal to ToggleExpand, which sets a direction in expanding and requests ticks;
 * Tick then moves expandRatio between 0 and 1 and derives the arrow, the panel's visibility and
 * both heights from it. SetExpanded jumps straight to an end state instead. The panel reports
 * content changes through ExpandableContainerResized, which updates expandedHeight, the height the
 * animation aims for. Blinking runs on its own timer beside all this.
 */
#include "controls/accordion/AccordionButton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/accordion/AccordionExpandablePanel.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/text/Font.h"
#include "render/text/Fonts.h"

namespace ostra {

AccordionButton::AccordionButton(const ControlContext& ctx, std::string txt, std::string tooltipText,
                                 const std::string& imageName, Color fore, Color back, AccordionButtonStyle s,
                                 bool top, bool bottom, bool expanded, Color panelCollapsed, Color panelExpanded)
    : Container(ctx), expandRatio(expanded ? 1.0f : 0.0f), cornerRadius(Dpi().ScaleForWindow(4)),
      spacingX(Dpi().ScaleForWindow(3)), collapsedHeight(Dpi().ScaleForWindow(25)), roundTop(top),
      roundBottom(bottom), text(std::move(txt)), baseTooltip(std::move(tooltipText)), style(s), foreColor(fore),
      backColor(back)
{
    // Without a panel both heights stay equal, so expanding such a header does not change its
    // size.
    expandedHeight = collapsedHeight;
    if (!imageName.empty()) {
        iconName = imageName;
        icon = Graphics().GetTextureAtlasRef(imageName);
    }
    tooltip = baseTooltip;
    BeginLayout(400, collapsedHeight);
    if (style == AccordionButtonStyle::Expand) {
        auto panel = std::make_unique<AccordionExpandablePanel>(ctx, this, panelCollapsed, panelExpanded);
        panel->SetVisible(expanded);
        // Starts right under the header row and with the same 400 width as BeginLayout, so the
        // side anchors keep it as wide as the header.
        panel->Move(0, collapsedHeight, 400, 100);
        panel->SetAnchor(AnchorTopAndSides);
        expandableContainer = AddOwnedControl(std::move(panel));
    }
    UpdateNavIcon();
    EndLayout(false);
    // A header that starts closed keeps the collapsed height for now; its expanded height arrives
    // when the panel gets content and reports it.
    if (expanded && expandableContainer) {
        expandedHeight = collapsedHeight + expandableContainer->Height();
        ResizeHeader(expandedHeight);
    }
}

// True as long as the panel shows, so also during most of an animation in either direction; use
// ExpandRatio to tell fully open from partly open.
bool AccordionButton::IsExpanded() const { return expandableContainer && expandableContainer->Visible(); }

void AccordionButton::UpdateNavIcon()
{
    const char* name = nullptr;
    if (style == AccordionButtonStyle::Navigate)
        name = "AccordionNavigate";
    else if (style == AccordionButtonStyle::Expand)
        name = expandRatio > 0.0f ? "AccordionCollapse" : "AccordionExpand";
    navIcon = name ? Graphics().GetTextureAtlasRef(name) : TextureAtlasRef();
}

const TextureAtlasRef& AccordionButton::GetIconInternal()
{
    if (GetImage) {
        const std::string name = GetImage(this);
        // GetImage is asked on each call, but the atlas is searched only when the name differs
        // from the last one.
        if (name != iconName) {
            iconName = name;
            icon = Graphics().GetTextureAtlasRef(name);
        }
    }
    return icon;
}

void AccordionButton::ResizeHeader(int h)
{
    if (h == height)
        return;
    Resize(width, h);
}

void AccordionButton::RaiseExpandedChanged()
{
    // The exact comparison with 1 is reliable because the ratio reaches its ends by assignment or
    // by clamp, never by a sum that merely comes close.
    if (ExpandedChanged)
        ExpandedChanged(this, expandRatio == 1.0f);
}

void AccordionButton::SetExpanded(bool expanded)
{
    expandRatio = expanded ? 1.0f : 0.0f;
    // Gives back just the tick request made by ToggleExpand; a running blink holds its own and
    // goes on.
    if (expanding != 0 && animationTicks) {
        RequestTickEnabled(false);
        animationTicks = false;
    }
    expanding = 0;
    if (expandableContainer)
        expandableContainer->SetVisible(expanded);
    ResizeHeader(expanded ? expandedHeight : collapsedHeight);
    UpdateNavIcon();
    MarkDirty();
    // Raised even if the state was already the requested one, so a handler that calls SetExpanded
    // unconditionally would recurse without end.
    RaiseExpandedChanged();
}

void AccordionButton::ToggleExpand()
{
    // A click during the animation is ignored rather than reversing it.
    if (style != AccordionButtonStyle::Expand || expanding != 0)
        return;
    expanding = expandRatio == 0.0f ? 1 : -1;
    RequestTickEnabled(true);
    animationTicks = true;
}

void AccordionButton::Blink()
{
    // Blinking again while a blink runs restarts the time but makes no second tick request, so the
    // single release in Tick still balances it.
    if (blinkTimer <= 0.0f && !blinkTicks) {
        RequestTickEnabled(true);
        blinkTicks = true;
    }
    blinkTimer = 1.5f;
}

int AccordionButton::BlinkLightening() const
{
    if (blinkTimer <= 0.0f)
        return 0;
    // Swings between 0 and 24 around 12, four times a second. With 1.5 s left the sine is 0 and
    // the result 12; at 1.4375 s it is -1 and gives 0, at 1.3125 s it is 1 and gives 24.
    return int(std::round(std::sin(blinkTimer * 8.0f * std::numbers::pi_v<float>) * 12.0f + 12.0f));
}

void AccordionButton::AddExtraIcon(const std::string& imageName, const std::string& tooltipText)
{
    extraIcons.push_back({Graphics().GetTextureAtlasRef(imageName), tooltipText});
    MarkDirty();
}

int AccordionButton::GetExtraIconIndexForPosition(int x) const
{
    if (extraIcons.empty() || !navIcon.IsValid())
        return -1;
    const int w = int(std::round(float(navIcon.Width()) * imageScale));
    const int s = spacingX;
    for (int i = 0; i < int(extraIcons.size()); i++) {
        // Index 0 lies next to the arrow and higher ones further left. With width 300, icons 16
        // wide and spacing 3, icon 0 covers 262 to 277 and icon 1 covers 243 to 258; the gaps
        // between them return -1.
        const int x0 = width - (i + 2) * (w + s);
        if (x >= x0 && x < x0 + w)
            return i;
    }
    return -1;
}

void AccordionButton::ExpandableContainerResized()
{
    if (!expandableContainer)
        return;
    expandedHeight = collapsedHeight + expandableContainer->Height();
    // Closed or moving headers only store the new height: Tick reads it at its next step, so the
    // slide ends at the right size.
    if (expandRatio == 1.0f)
        ResizeHeader(expandedHeight);
}

void AccordionButton::Tick(float delta)
{
    Container::Tick(delta);
    if (expanding != 0) {
        expandRatio = std::clamp(expandRatio + delta * 10.0f * float(expanding), 0.0f, 1.0f);
        const bool finished = (expanding > 0 && expandRatio >= 1.0f) || (expanding < 0 && expandRatio <= 0.0f);
        if (finished) {
            expanding = 0;
            RequestTickEnabled(false);
            animationTicks = false;
        }
        // The root makes opening fast at first and slow at the end. With heights 25 and 225, a
        // ratio of 0.25 has root 0.5, so h = 12.5 + 112.5 = 125 and the panel gets 100 of it.
        const float root = std::sqrt(expandRatio);
        const int h = int(float(collapsedHeight) * (1.0f - root) + float(expandedHeight) * root);
        if (expandableContainer) {
            // At h equal to the header row nothing is left for the panel, so it is hidden instead
            // of being sized to 0.
            const bool show = h > collapsedHeight;
            expandableContainer->SetVisible(show);
            if (show)
                expandableContainer->Resize(expandableContainer->Width(), std::max(1, h - collapsedHeight));
        }
        UpdateNavIcon();
        ResizeHeader(h);
        MarkDirty();
        // Raised after the arrow and the sizes are final, so the handler sees the finished state.
        if (finished)
            RaiseExpandedChanged();
    }
    if (blinkTicks) {
        blinkTimer = std::max(0.0f, blinkTimer - delta);
        MarkDirty();
        if (blinkTimer <= 0.0f) {
            RequestTickEnabled(false);
            blinkTicks = false;
        }
    }
}

void AccordionButton::OnPointerMove(PointerEventArgs& e)
{
    // Touch leaves no pointer resting on the header, so it must not switch the hover highlight on.
    if (e.IsTouchEvent())
        return;
    SetAndMarkDirty(hover, true);
    const int index = GetExtraIconIndexForPosition(e.X());
    SetAndMarkDirtyString(tooltip, index >= 0 ? extraIcons[size_t(index)].Tooltip : baseTooltip);
}

void AccordionButton::OnPointerLeave() { SetAndMarkDirty(hover, false); }

void AccordionButton::OnPointerDown(PointerEventArgs& e)
{
    if (!e.Left() || e.Handled())
        return;
    const int index = GetExtraIconIndexForPosition(e.X());
    // With a mouse, an extra icon reports on the press; OnPointerUp ignores the release over it.
    if (index >= 0 && ExtraIconPointerDown)
        ExtraIconPointerDown(this, e, index);
}

void AccordionButton::OnPointerUp(PointerEventArgs& e)
{
    // Touch is left to OnTouchClick; handling it here too would deliver one tap twice.
    if (!e.Left() || e.Handled() || e.IsTouchEvent() || GetExtraIconIndexForPosition(e.X()) >= 0)
        return;
    ClickInternal(e);
}

void AccordionButton::OnTouchClick(PointerEventArgs& e) { ClickInternal(e); }

void AccordionButton::ClickInternal(PointerEventArgs& e)
{
    const int index = GetExtraIconIndexForPosition(e.X());
    if (index >= 0) {
        if (ExtraIconClicked)
            ExtraIconClicked(this, e, index);
        return;
    }
    // Toggles before raising Click, so handlers already find IsAnimating true. Click is raised
    // even when the toggle was ignored because an animation is running.
    if (style == AccordionButtonStyle::Expand)
        ToggleExpand();
    Click.Raise(this);
}

void AccordionButton::OnResize(ResizeEventArgs& e)
{
    Container::OnResize(e);
    // Passes on the width alone; the panel's height belongs to its content and to Tick.
    if (expandableContainer && expandableContainer->Width() != width)
        expandableContainer->Resize(width, expandableContainer->Height());
}

void AccordionButton::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const Color fore = foreColor.Lighten(hover ? 16 : 0);
    const Color back = backColor.Lighten(hover ? 8 : 0).Lighten(BlinkLightening());
    const TextureAtlasRef& image = GetIconInternal();
    const int s = spacingX;
    const int iw = int(std::round(float(image.Width()) * imageScale));
    int textX = iw + 2 * s;
    int textW = width - iw - 3 * s;
    int iconX = s;
    const std::string shown = GetText ? GetText(this) : text;

    if (roundTop || roundBottom) {
        // Bottom corners are rounded just while fully closed. Once the panel shows, it forms the
        // lower edge and rounds its own clip region.
        if (expandRatio == 0.0f) {
            const RoundedRectangleSides sides = roundTop && roundBottom ? RoundedRectangleSides::AllSides
                                                : roundTop              ? RoundedRectangleSides::TopOnly
                                                                        : RoundedRectangleSides::BottomOnly;
            c.FillRoundedRectangle(ClientRectangle(), cornerRadius, back, sides);
        } else if (roundTop) {
            c.FillRoundedRectangle(Rectangle(0, 0, width, collapsedHeight), cornerRadius, back,
                                   RoundedRectangleSides::TopOnly);
        } else {
            c.FillRectangle(Rectangle(0, 0, width, collapsedHeight), back);
        }
    } else {
        c.FillRectangle(Rectangle(0, 0, width, collapsedHeight), back);
    }

    if (style == AccordionButtonStyle::Button) {
        const int tw = std::min(GetFonts().FontMedium->MeasureString(shown), textW);
        // Centres icon and text as one group: width 200, icon 16, spacing 3 and text 50 give iconX
        // = (200 - 75) / 2 = 62 and textX = 62 + 16 + 9 = 87.
        iconX = (width - (tw + iw + 3 * s)) / 2;
        textX = iconX + iw + 3 * s;
    } else if (navIcon.IsValid()) {
        const int navX = width - iw - s;
        c.DrawTextureAtlasCenteredVertically(navIcon, float(navX), 0.0f, float(collapsedHeight), imageScale, fore);
        int leftmost = navX;
        for (size_t i = 0; i < extraIcons.size(); i++) {
            const int x = navX - int(i + 1) * (iw + s);
            const float y = std::floor((float(collapsedHeight) - float(extraIcons[i].Icon.Height()) * imageScale) * 0.5f);
            c.DrawTextureAtlas(extraIcons[i].Icon, float(x), y, imageScale, fore);
            leftmost = x;
        }
        // Text ends one spacing before the leftmost icon. In a narrow header this can turn
        // negative, which the minimum of 1 at DrawText absorbs.
        textW = leftmost - s - textX;
    }
    if (image.IsValid())
        c.DrawTextureAtlasCenteredVertically(image, float(iconX), 0.0f, float(collapsedHeight), imageScale, fore);
    c.DrawText(shown, GetFonts().FontMedium, float(textX), 0.0f, fore, TextMiddleLeft | TextEllipsis,
               float(std::max(1, textW)), float(collapsedHeight));
    Container::OnRender(g);
}

} // namespace ostra
