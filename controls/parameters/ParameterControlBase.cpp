/*
 * Provides what the parameter controls share: colours, enabled state, extra icons at both ends of
 * the row, and lists of change handlers. Icons are not stored but requested by index from a
 * callback, and hit testing, free-space calculation and drawing all walk them through
 * ForEachAdditionalIcon, so they agree on positions. Pointer events either hit an icon, which
 * marks the event handled, or raise the general click. Derived controls wrap each edit in the
 * start, pre, post and end calls, in that order.
 */
#include "controls/parameters/ParameterControlBase.h"

#include <algorithm>
#include <cstdlib>

#include "platform/localization/LocalizedTexts.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

LocalizedString ParameterControlBase::EnterValueContext;
LocalizedString ParameterControlBase::ResetDefaultValueContext;
LocalizedString ParameterControlBase::ChangeValueTooltip;
LocalizedString ParameterControlBase::PreciseChangeValueTooltip;
LocalizedString ParameterControlBase::MoreOptionsTooltip;

// Registers the addresses of the strings above, which must be defined earlier in this file so they
// are constructed first.
static const LocalizedTexts ParameterControlBaseTexts(
    "ParameterControlBase", {
                                {"EnterValueContext", &ParameterControlBase::EnterValueContext},
                                {"ResetDefaultValueContext", &ParameterControlBase::ResetDefaultValueContext},
                                {"ChangeValueTooltip", &ParameterControlBase::ChangeValueTooltip},
                                {"PreciseChangeValueTooltip", &ParameterControlBase::PreciseChangeValueTooltip},
                                {"MoreOptionsTooltip", &ParameterControlBase::MoreOptionsTooltip},
                            });

ParameterControlBase::ParameterControlBase(const ControlContext& ctx, std::string text)
    : Control(ctx), caption(std::move(text)), accentColor(Theme::LightGreyColor1),
      accentFillColor(Theme::DarkGreyColor4), font(GetFonts().FontMedium)
{
    height = GetDefaultHeight(Dpi());
}

// Setting the lowest bit forces an odd height, giving the row a middle pixel line: 22 becomes 23,
// and 33 stays 33.
int ParameterControlBase::GetDefaultHeight(const DpiScaling& dpi) { return dpi.ScaleForWindow(22) | 1; }

void ParameterControlBase::SetBaseToolTip(const std::string& value)
{
    baseTooltip = value;
    // Derived controls build the final tooltip here, combining the base text with their own hints.
    BaseTooltipChanged();
}

void ParameterControlBase::SetAccentColor(Color value)
{
    // The derived fill colour and the hook depend only on the accent, so an equal value needs no
    // work.
    if (!SetAndMarkDirty(accentColor, value))
        return;
    accentFillColor = Color::Lerp(Theme::DarkGreyColor2, accentColor, 50);
    AccentColorChanged();
}

void ParameterControlBase::SetFont(const ostra::Font* value)
{
    font = value;
    MarkDirty();
}

bool ParameterControlBase::Enabled() const
{
    // When set, the callback decides alone and the stored flag is ignored, so SetEnabled then has
    // no effect on this result.
    if (EnabledEvent)
        return EnabledEvent(const_cast<ParameterControlBase*>(this));
    return Control::Enabled();
}

void ParameterControlBase::SetEnabled(bool value)
{
    SetAndMarkDirty(enabled, value);
    // A disabled control must not keep the keyboard focus.
    ClearFocusIfInvisibleOrDisabled();
}

Color ParameterControlBase::GetDrawLineColor() const
{
    return Enabled() ? accentColor : Color::Lerp(accentColor, Theme::DarkGreyColor2, 128);
}

Color ParameterControlBase::GetDrawFillColor() const
{
    return Enabled() ? accentFillColor : Color::Lerp(accentFillColor, Theme::DarkGreyColor2, 128);
}

// Indices from 0 count from the left edge, negative ones from the right. With height 23 and width
// 200, indices 0 and 1 start at x 1 and 24, while -1 and -2 start at 177 and 154.
Rectangle ParameterControlBase::GetAdditionalIconRect(int index) const
{
    const int h = height;
    if (index >= 0)
        return Rectangle(index * h + 1, 1, h, h);
    return Rectangle(width - std::abs(index) * h, 1, h, h);
}

// Visits the left icons, then the right ones. Each side ends at its first invalid icon, so indices
// must have no gaps, and the callback must eventually return an invalid icon for the walk to end
// by itself. A visitor returning false stops both sides.
void ParameterControlBase::ForEachAdditionalIcon(
    const std::function<bool(int, const TextureAtlasRef&, Rectangle)>& f) const
{
    if (!GetAdditionalIcon)
        return;
    auto* self = const_cast<ParameterControlBase*>(this);
    for (int i = 0;; i++) {
        const TextureAtlasRef icon = GetAdditionalIcon(self, i);
        if (!icon.IsValid())
            break;
        if (!f(i, icon, GetAdditionalIconRect(i)))
            return;
    }
    for (int i = -1;; i--) {
        const TextureAtlasRef icon = GetAdditionalIcon(self, i);
        if (!icon.IsValid())
            break;
        if (!f(i, icon, GetAdditionalIconRect(i)))
            return;
    }
}

int ParameterControlBase::GetAdditionalIconIndexAtPosition(Point p) const
{
    // NoIcon is a separate marker because negative numbers are valid indices for the right side.
    int found = NoIcon;
    ForEachAdditionalIcon([&](int index, const TextureAtlasRef&, Rectangle r) {
        if (!r.Contains(p))
            return true;
        found = index;
        return false;
    });
    return found;
}

// Finds the span left free between the icons. With height 23 and width 200, two icons on the left
// and one on the right give 47 and 177; without icons the result is the full width.
void ParameterControlBase::GetAdditionalIconMinMaxX(int& minX, int& maxX) const
{
    minX = 0;
    maxX = width;
    ForEachAdditionalIcon([&](int index, const TextureAtlasRef&, Rectangle r) {
        if (index >= 0)
            minX = std::max(minX, r.x + r.width);
        else
            maxX = std::min(maxX, r.x);
        return true;
    });
}

void ParameterControlBase::RenderAdditionalIcons(GraphicsBase& g, bool forcePressed) const
{
    CommandList& c = g.DefaultCommandList();
    const bool on = Enabled();
    const Color line = GetDrawLineColor();
    ForEachAdditionalIcon([&](int index, const TextureAtlasRef& icon, Rectangle r) {
        // forcePressed makes every icon look pressed, for controls that act as one button. A
        // disabled control shows neither press nor hover.
        const bool pressed = (index == pressedAdditionalIconIndex || forcePressed) && on;
        const bool hovered = index == hoverAdditionalIconIndex && on;
        // The rectangle is the visitor's own copy, so the shift affects drawing but not hit
        // testing.
        if (pressed)
            r.y += int(Dpi().Font());
        c.DrawTextureAtlasCentered(icon, r, imageScale, line.Lighten(pressed || hovered ? 32 : 0));
        return true;
    });
}

void ParameterControlBase::InvokeValueChangeStart()
{
    // Copying the list lets a handler add or remove entries while it runs; the other notification
    // methods do the same.
    for (const auto& h : std::vector(TransactionStart))
        h(this);
}

void ParameterControlBase::InvokePreValueChange()
{
    for (const auto& h : std::vector(PreValueChange))
        h(this);
}

void ParameterControlBase::InvokePostValueChange()
{
    for (const auto& h : std::vector(PostValueChange))
        h(this);
}

// The flag tells handlers whether the edit altered the value, so they can treat an empty
// transaction differently.
void ParameterControlBase::InvokeValueChangeEnd(bool changed)
{
    for (const auto& h : std::vector(TransactionEnd))
        h(this, changed);
}

void ParameterControlBase::RaiseClicked()
{
    for (const auto& h : std::vector(Clicked))
        h(this);
}

// The return value separates a real default of 0 from having none, since value is 0 in both cases.
bool ParameterControlBase::GetDefaultValueInternal(float& value) const
{
    if (!GetDefaultValue) {
        value = 0.0f;
        return false;
    }
    value = GetDefaultValue(const_cast<ParameterControlBase*>(this));
    return true;
}

// Makes end handlers run in the opposite order to their registration, so they can nest with the
// start handlers. A second call restores the original order.
void ParameterControlBase::ReverseTransactionEndInvocationList()
{
    if (TransactionEnd.size() >= 2)
        std::reverse(TransactionEnd.begin(), TransactionEnd.end());
}

void ParameterControlBase::GetContextMenuOptions(std::vector<ContextMenuOption>&) {}

void ParameterControlBase::OnRender(GraphicsBase& g) { RenderAdditionalIcons(g, false); }

void ParameterControlBase::OnPointerMove(PointerEventArgs& e)
{
    SetAndMarkDirty(hoverAdditionalIconIndex, GetAdditionalIconIndexAtPosition(e.Position()));
}

// Shared with derived controls that override OnPointerLeave without calling the base version.
void ParameterControlBase::ResetIconHoverAndPress()
{
    SetAndMarkDirty(hoverAdditionalIconIndex, NoIcon);
    SetAndMarkDirty(pressedAdditionalIconIndex, NoIcon);
}

void ParameterControlBase::OnPointerLeave() { ResetIconHoverAndPress(); }

void ParameterControlBase::OnPointerDown(PointerEventArgs& e)
{
    if (!e.Left())
        return;
    // The index is found for touch as well, so the icon looks pressed at once, but its action
    // waits for OnTouchClick.
    const int index = GetAdditionalIconIndexAtPosition(e.Position());
    if (!e.IsTouchEvent()) {
        if (index == NoIcon) {
            RaiseClicked();
        } else {
            if (IconClicked)
                IconClicked(this, index);
            // Derived controls that call this first can test the flag and leave their own value
            // alone when an icon was hit.
            e.MarkHandled();
        }
    }
    // Also stores NoIcon when the press missed the icons, which clears an earlier pressed icon.
    SetAndMarkDirty(pressedAdditionalIconIndex, index);
}

void ParameterControlBase::OnPointerUp(PointerEventArgs& e)
{
    if (e.Left())
        SetAndMarkDirty(pressedAdditionalIconIndex, NoIcon);
}

void ParameterControlBase::OnTouchClick(PointerEventArgs& e)
{
    // Hit testing is repeated at the tap position instead of reusing the pressed index, which a
    // release may already have reset.
    const int index = GetAdditionalIconIndexAtPosition(e.Position());
    if (index == NoIcon) {
        RaiseClicked();
        return;
    }
    if (IconClicked)
        IconClicked(this, index);
    e.MarkHandled();
    MarkDirty();
}

} // namespace ostra
