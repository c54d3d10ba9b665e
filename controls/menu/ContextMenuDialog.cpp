/*
 * Shows a list of options as a popup, draws the rows itself and runs the callback of the one
 * chosen. Build measures the options once and fixes the row height, icon column and size; drawing
 * and hit testing both rely on those values, so they must agree on itemSizeY and the scroll
 * offset. Pointer and keyboard share hoveredItemIndex, where -1 means no row, and both end in
 * ActivateItem. The rows are not controls but are painted from the scroll container's Rendering
 * event.
 */
#include "controls/menu/ContextMenuDialog.h"

#include <algorithm>

#include "controls/window/ControlWindow.h"
#include "controls/window/ToolkitApplication.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/text/Font.h"
#include "render/text/Fonts.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

// An override colour with zero alpha counts as not given, and the theme's light grey is used.
ContextMenuDialog::ContextMenuDialog(ControlWindow& win, std::vector<ContextMenuOption> options, ContextMenuFlags f,
                                     Color overrideColor)
    : Dialog(win, kFlags), margin(Dpi().ScaleForWindow(3)), minSizeX(Dpi().ScaleForWindow(100)),
      color(overrideColor.A() != 0 ? overrideColor : Theme::LightGreyColor1), outlineColor(color), contextFlags(f),
      menuOptions(std::move(options))
{
    bmpMenuCheckOn = Graphics().GetTextureAtlasRef("MenuCheckOn");
    bmpMenuRadio = Graphics().GetTextureAtlasRef("MenuRadio");
    SetClipRegionRoundedCorners(GetTheme().CornerRadius, RoundedRectangleSides::AllSides,
                                RoundedCornerColors(outlineColor), RoundedClipRegionOption::Outline);
    // Comes after the mark images are looked up, because Build takes the icon column's size from
    // them.
    Build();
}

void ContextMenuDialog::Build()
{
    // One option with a description switches the whole menu to two-line rows, so the rows stay
    // equally high.
    largeStyle = std::any_of(menuOptions.begin(), menuOptions.end(),
                             [](const ContextMenuOption& o) { return !o.Description.empty(); });
    if (largeStyle)
        margin = Dpi().ScaleForWindow(4);
    const Font& medium = *GetFonts().FontMedium;
    const Font& bold = GetFonts().FontMediumBold ? *GetFonts().FontMediumBold : medium;
    int textWidth = 0, radioEntry = -1;
    bmpContextMenu.assign(menuOptions.size(), TextureAtlasRef());
    for (size_t i = 0; i < menuOptions.size(); i++) {
        const ContextMenuOption& o = menuOptions[i];
        if (largeStyle)
            textWidth = std::max({textWidth, bold.MeasureString(o.Text), medium.MeasureString(o.Description)});
        else
            textWidth = std::max(textWidth, medium.MeasureString(o.Text));
        // The assignment is also the test: an image name that yields no atlas entry falls through
        // to the check mark branch.
        if (!o.Image.empty() && (bmpContextMenu[i] = Graphics().GetTextureAtlasRef(o.Image))) {
            iconSize = std::max(iconSize, DpiScaling::RoundToInt(bmpContextMenu[i].height * imageScale));
        } else if (o.CheckState) {
            iconSize = std::max(iconSize, bmpMenuCheckOn.height);
            // The state is asked for here only to find the row to scroll to; with several radio
            // entries the last one wins.
            if (o.CheckState() == ContextMenuCheckState::Radio)
                radioEntry = int(i);
        }
    }
    if (iconSize > 0) {
        itemSizeY = 2 * margin + iconSize;
        textWidth += margin;
    } else {
        itemSizeY = Dpi().ScaleForFont(22);
    }
    scrollContainer = std::make_unique<ScrollContainer>(Context());
    scrollContainer->SetClipRegionEnabled(false);
    scrollContainer->Rendering.Subscribe([this](GraphicsBase& g) { RenderEntries(g); });
    const int contentHeight = int(menuOptions.size()) * itemSizeY;
    scrollContainer->SetVirtualSizeY(contentHeight);
    // Text of 120 with a margin of 3 and icons of 24 gives 123 + 24 + 9 = 156. Text starts at 30,
    // which leaves 6 pixels on the right.
    const int w = std::max(minSizeX, textWidth + iconSize + 3 * margin);
    // Limited to half the window's height; longer menus scroll.
    const int h = std::min(contentHeight, dialogWindow.Height() / 2);
    scrollContainer->Resize(w, h, false);
    Resize(w, h, false);
    // Passed as a plain pointer, since the unique_ptr member keeps ownership.
    AddControl(scrollContainer.get());
    scrollContainer->SetVirtualSizeY(contentHeight);
    scrollContainer->PointerMove.Subscribe(
        [this](Control*, PointerEventArgs& e) { SetHoveredItemIndex(GetIndexAtCoord(e.X(), e.Y())); });
    scrollContainer->PointerLeave.Subscribe([this](Control*) {
        // A leave that arrives when the menu has no window or is hidden leaves the tooltip alone.
        if (window && VisibleAndParents() && hoveredItemIndex >= 0) {
            hoveredItemIndex = -1;
            UpdateTooltip();
            MarkDirty();
        }
    });
    scrollContainer->PointerUp.Subscribe([this](Control*, PointerEventArgs& e) {
        if (e.Handled() || !e.Left())
            return;
        // The row under the release counts, not the one that was pressed. A touch release only
        // moves the highlight here.
        SetHoveredItemIndex(GetIndexAtCoord(e.X(), e.Y()));
        if (hoveredItemIndex >= 0 && !e.IsTouchEvent())
            ActivateItem(hoveredItemIndex);
    });
    // Brings the selected radio entry into view: entry 12 with rows of 30 scrolls to 360.
    if (radioEntry >= 0)
        scrollContainer->SetScrollY(radioEntry * itemSizeY);
}

int ContextMenuDialog::GetIndexAtCoord(int x, int y) const
{
    // Converts from the visible area to the full list: y 10 with a scroll of 75 is 85, which is
    // row 2 when rows are 30 high. An empty menu has height 0, so it returns before the division.
    y += scrollContainer->ScrollY();
    const int contentHeight = int(menuOptions.size()) * itemSizeY;
    if (x < 0 || y < 0 || x >= scrollContainer->Width() || y >= contentHeight)
        return -1;
    return std::min(y / itemSizeY, int(menuOptions.size()) - 1);
}

// The menu leaves the stack before the entry's action runs, so an action
// may open another dialog or menu.
void ContextMenuDialog::ActivateItem(int index)
{
    if (index < 0 || index >= int(menuOptions.size()))
        return;
    // With this flag the menu stays open, so several entries can be toggled in turn.
    if (!(contextFlags & ContextMenuDontCloseOnClick))
        Dialog::Close(ostra::DialogResult::OK);
    // The window is marked rather than the menu, which may just have left it.
    dialogWindow.MarkDirty();
    // An entry without a callback does nothing further.
    if (const auto& cb = menuOptions[size_t(index)].Callback)
        cb();
}

void ContextMenuDialog::SetHoveredItemIndex(int idx)
{
    if (idx == hoveredItemIndex)
        return;
    hoveredItemIndex = idx;
    UpdateTooltip();
    MarkDirty();
}

void ContextMenuDialog::UpdateTooltip()
{
    // With no row hovered an empty text is sent, which replaces the previous row's tooltip.
    if (ToolkitApplication* app = dialogWindow.App())
        app->SetToolbarTooltip(hoveredItemIndex >= 0 ? menuOptions[size_t(hoveredItemIndex)].ToolTip : std::string());
}

void ContextMenuDialog::OnShowDialog()
{
    Dialog::OnShowDialog();
    // The pointer may already rest on a row when the menu opens, so the highlight is set without
    // waiting for a move.
    const Point p = scrollContainer->WindowToControl(dialogWindow.LastPointerPosition());
    SetHoveredItemIndex(GetIndexAtCoord(p.x, p.y));
}

void ContextMenuDialog::OnKeyDown(KeyEventArgs& e)
{
    const int count = int(menuOptions.size());
    switch (e.Key()) {
    case Keys::Escape:
        Close(ostra::DialogResult::Cancel);
        break;
    case Keys::Enter:
    case Keys::KeypadEnter:
        if (hoveredItemIndex >= 0)
            ActivateItem(hoveredItemIndex);
        break;
    case Keys::Up:
        // From no selection this gives 0, so Up selects the first row just as Down does. Neither
        // key wraps around at the ends.
        SetHoveredItemIndex(std::max(hoveredItemIndex - 1, 0));
        break;
    case Keys::Down:
        SetHoveredItemIndex(hoveredItemIndex < 0 ? 0 : std::min(hoveredItemIndex + 1, count - 1));
        break;
    default:
        break;
    }
}

void ContextMenuDialog::RenderMark(CommandList& list, const ContextMenuOption& option, Color& iconColor,
                                   TextureAtlasRef& icon)
{
    if (!option.CheckState)
        return;
    // Asked for at every drawing, so a mark follows its state while the menu stays open.
    const ContextMenuCheckState state = option.CheckState();
    // The box takes three quarters of the mark image's height: 32 gives 24. Multiplying before
    // dividing keeps the integer result from losing more than the last fraction.
    const int t = DpiScaling::RoundToInt(bmpMenuCheckOn.height * imageScale) * 12 / 16;
    const float x = float(margin + (iconSize - t) / 2), y = float((itemSizeY - t) / 2);
    const int radius = GetTheme().CornerRadius / 2;
    if (state == ContextMenuCheckState::Checked) {
        // The box is filled here and the tick is drawn later by the caller, so it lands on top;
        // its dark colour sets it off from the filled box. An unchecked entry returns no icon,
        // only the outline.
        list.FillRoundedRectangle(x, y, x + t, y + t, radius, color);
        icon = bmpMenuCheckOn;
        iconColor = Theme::DarkGreyColor2;
    } else if (state == ContextMenuCheckState::Unchecked) {
        list.DrawRoundedRectangle(x, y, x + t, y + t, radius, 1, color, RoundedRectangleSides::AllSides);
    } else if (state == ContextMenuCheckState::Radio) {
        icon = bmpMenuRadio;
    }
}

void ContextMenuDialog::RenderEntries(GraphicsBase& g)
{
    CommandList& list = g.GetCommandList(GraphicsLayer::Default);
    const int w = scrollContainer->Width();
    const int scroll = scrollContainer->ScrollY();
    const Font* medium = GetFonts().FontMedium;
    const Font* bold = GetFonts().FontMediumBold ? GetFonts().FontMediumBold : medium;
    for (size_t i = 0; i < menuOptions.size(); i++) {
        const ContextMenuOption& o = menuOptions[i];
        const int y = int(i) * itemSizeY - scroll;
        // Skipping comes before PushTranslation, so each push is still matched by a PopTransform.
        if (y + itemSizeY < 0 || y > scrollContainer->Height())
            continue;
        list.PushTranslation(0, float(y));
        if (int(i) == hoveredItemIndex)
            list.FillRectangle(0, 0, float(w), float(itemSizeY), Theme::MediumGreyColor1);
        // The first row has no line above it, and a pair of neighbours that both ask for one share
        // a single line.
        const bool separator = i > 0 && ((o.Separator & SeparatorBefore) || (menuOptions[i - 1].Separator & SeparatorAfter));
        if (separator)
            list.DrawLine(0, 0, float(w), 0, outlineColor);
        Color iconColor = color;
        TextureAtlasRef icon = bmpContextMenu[i];
        // An entry with an image of its own shows that in place of a check mark.
        if (!icon)
            RenderMark(list, o, iconColor, icon);
        if (icon)
            list.DrawTextureAtlas(icon, float(margin), float((itemSizeY - iconSize) / 2), imageScale, iconColor);
        // iconSize is shared by the whole menu, so texts line up even in rows without an icon.
        const float textX = float(iconSize + 2 * margin);
        if (!largeStyle) {
            list.DrawText(o.Text, medium, textX, 0, color, TextMiddleLeft, float(w), float(itemSizeY));
        } else {
            const int hb = bold->LineHeight(), hm = medium->LineHeight();
            // Centres both lines as one block: a row of 44 with line heights 16 and 14 puts the
            // title at 7 and the description at 23.
            const int y0 = (itemSizeY - hb - hm) / 2;
            // Starting at textX, this width ends one margin short of the right edge.
            const float limit = float(w - iconSize - 3 * margin);
            list.DrawText(o.Text, bold, textX, float(y0), color, TextLeft, limit);
            Color faded = color;
            // An alpha of 0xC0 is about three quarters, which sets the description back from the
            // title.
            faded.SetA(0xC0);
            list.DrawText(o.Description, medium, textX, float(y0 + hb), faded, TextLeft, limit);
        }
        list.PopTransform();
    }
}

} // namespace ostra
