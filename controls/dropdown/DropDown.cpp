/*
 * Implements a selection box whose list is part of the same control: opening it makes the control
 * taller and draws the rows in the overlay layer. Two indexes are kept apart, the committed
 * selectedIndex and the highlighted selectedIndexTemp, which hover and arrow keys move and Enter
 * commits. SetListOpened is the single place that switches between the states, with their size,
 * scrolling, pointer claim and focus. Touch input skips the list and opens an options dialog
 * instead.
 */
#include "controls/dropdown/DropDown.h"

#include <algorithm>

#include "controls/dropdown/DropDownOptionsDialog.h"
#include "controls/window/ControlWindow.h"
#include "platform/localization/LocalizedTexts.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

LocalizedString DropDown::SelectValueLabel;
static const LocalizedTexts DropDownTexts{"DropDown", {{"SelectValueLabel", &DropDown::SelectValueLabel}}};

DropDown::DropDown(const ControlContext& ctx, std::vector<std::string> list, int index, bool trans)
    : ScrollContainer(ctx), items(std::move(list)), selectedIndex(index), transparent(trans),
      margin(Dpi().ScaleForWindow(4)), rowHeight(Dpi().ScaleForWindow(24))
{
    canFocus = true;
    supportsDoubleClick = false;
    SetClipRegionEnabled(false);
    height = rowHeight;
    scrollRenderlayer = GraphicsLayer::Overlay;
    scrollRenderUsingClipRegions = false;
    scrollSideSpacing = 2;
    scrollRoundingY = rowHeight;
    scrollInSteps = true;
    SetClearFocusOnScroll(false);
    // Needs items and rowHeight, which are both set by now.
    UpdateScrollParams();
    // The selection must always index the items or be -1.
    selectedIndex = std::clamp(selectedIndex, -1, int(items.size()) - 1);
}

DropDown::~DropDown() = default;

// Null when nothing is selected. The pointer refers into items, so SetItems invalidates it.
const std::string* DropDown::Text() const
{
    return selectedIndex >= 0 && selectedIndex < int(items.size()) ? &items[size_t(selectedIndex)] : nullptr;
}

// Clamped to -1 .. count - 1, so readers that index tables with it are safe.
void DropDown::SetSelectedIndex(int value)
{
    value = std::clamp(value, -1, int(items.size()) - 1);
    // The event follows a real change only; setting the same index again is silent.
    if (SetAndMarkDirty(selectedIndex, value) && !SelectedIndexChanged.Empty())
        SelectedIndexChanged.Raise(this, selectedIndex);
}

void DropDown::SetItems(std::vector<std::string> value)
{
    items = std::move(value);
    // An index past the new end falls back to the first item, or to -1 for an empty list.
    // SelectedIndexChanged is not raised for this.
    if (selectedIndex >= int(items.size()))
        selectedIndex = items.empty() ? -1 : 0;
    selectedIndexTemp = std::min(selectedIndexTemp, int(items.size()) - 1);
    MarkDirty();
    UpdateScrollParams();
}

void DropDown::SetRowHeight(int value)
{
    // At least 1, because the row calculations divide by it.
    rowHeight = std::max(1, value);
    scrollRoundingY = rowHeight;
}

void DropDown::UpdateScrollParams()
{
    // Long lists scroll faster: one row per step below 40 items, two from 40, three from 60 and
    // four from 80.
    scrollStepSize = rowHeight * std::clamp(int(items.size()) / 20, 1, 4);
    numVisibleItems = std::min(int(items.size()), MaxItemsInList);
}

void DropDown::SetListOpened(bool open)
{
    if (open != listOpened) {
        // Raised while listOpened is still true, so handlers see the list as open.
        if (listOpened && !ListClosing.Empty())
            ListClosing.Raise(this);
        // Set before the focus is cleared below, so a nested SetListOpened(false) from
        // OnLostKeyboardFocus finds no change to make.
        listOpened = open;
        if (window) {
            // While open, the list claims the pointer. On closing, the claim is dropped only if it
            // is still this control's.
            if (open)
                window->pointerClaimant = this;
            else if (window->pointerClaimant == this)
                window->pointerClaimant = nullptr;
        }
        if (open) {
            // The highlight starts on the committed selection, so Enter straight after opening
            // changes nothing.
            selectedIndexTemp = selectedIndex;
            // The bar's track is exactly the rows, so a list that fits shows no bar
            // (one pixel more would leave a bar that scrolls by one pixel).
            SetupVerticalScrollbar(rowHeight, 0);
            SetVirtualSizeY(rowHeight * int(items.size()));
            SetScrollY(scrollY);
        } else {
            ClearKeyboardFocus();
            SetupVerticalScrollbar(0, 0);
            SetVirtualSizeY(0);
            SetScrollY(scrollY);
        }
        MarkDirty();
    }
    // One row for the head plus the visible rows: with a row height of 24, five items give 144
    // when open and 24 when closed.
    Resize(width, rowHeight + (listOpened ? rowHeight * std::min(int(items.size()), MaxItemsInList) : 0));
    // Asks listOpened again, so focus is taken only if the list is still open after the steps
    // above.
    if (open && listOpened) {
        EnsureSelectedItemVisible(0);
        GrabKeyboardFocus();
    }
}

// The sign of delta gives the direction of travel, and 0 asks for centring. With 10 visible rows
// and the first at 0, moving down to item 10 scrolls by one row, while centring item 20 puts row
// 15 first. A highlight that left the view on the opposite side is centred too.
void DropDown::EnsureSelectedItemVisible(int delta)
{
    const int c = selectedIndexTemp, n = numVisibleItems;
    const int first = scrollY / rowHeight, d = c - first;
    const int centred = (c - n / 2) * rowHeight;
    if (delta == 0)
        SetScrollY(centred);
    else if (delta > 0 && d >= n)
        SetScrollY((c - n + 1) * rowHeight);
    else if (delta < 0 && d < 0)
        SetScrollY(c * rowHeight);
    else if (d < 0 || d >= n)
        SetScrollY(centred);
}

int DropDown::RowAt(int y) const
{
    // Returns -1 for a closed list, the head and anything below the last visible row. With a row
    // height of 24 and the list scrolled by 3, y 60 gives 3 + 36 / 24 = 4.
    if (!listOpened || y < rowHeight || y >= rowHeight * (1 + numVisibleItems))
        return -1;
    const int row = GetListScroll() + (y - rowHeight) / rowHeight;
    return row < int(items.size()) ? row : -1;
}

void DropDown::OnPointerDown(PointerEventArgs& e)
{
    // Sends itself both notifications, before and after, that a container gets around a press.
    OnContainerPointerDownNotify(this, e, true);
    OnContainerPointerDownNotify(this, e, false);
    if (e.IsTouchEvent() || e.Handled() || !e.Left())
        return;
    if (!listOpened) {
        if (!items.empty())
            SetListOpened(true);
        return;
    }
    // Only a press on the rows selects. A press on the head or outside the control just closes the
    // list, which is why HitTest accepts any point while open.
    if (ClientRectangle().Contains(e.pos) && e.Y() >= rowHeight)
        SetSelectedIndex(std::clamp(GetListScroll() + (e.Y() - rowHeight) / rowHeight, 0, int(items.size()) - 1));
    SetListOpened(false);
}

void DropDown::OnKeyDown(KeyEventArgs& e)
{
    switch (e.Key()) {
    case Keys::Escape:
        // Closed, the key belongs to whatever holds the drop-down: a dialog
        // cancels on it.
        if (!listOpened)
            break;
        SetListOpened(false);
        ClearKeyboardFocus();
        e.MarkHandled();
        break;
    case Keys::Enter:
        // Without a highlighted row the selection stays as it was.
        if (selectedIndexTemp >= 0)
            SetSelectedIndex(selectedIndexTemp);
        SetListOpened(false);
        ClearKeyboardFocus();
        e.MarkHandled();
        break;
    case Keys::Down:
        // Moves the highlight only; the selection waits for Enter. From -1 it goes to row 0, and
        // it stops at the last item.
        SetAndMarkDirty(selectedIndexTemp, std::min(int(items.size()) - 1, selectedIndexTemp + 1));
        EnsureSelectedItemVisible(1);
        e.MarkHandled();
        break;
    case Keys::Up:
        SetAndMarkDirty(selectedIndexTemp, std::max(0, selectedIndexTemp - 1));
        EnsureSelectedItemVisible(-1);
        e.MarkHandled();
        break;
    default:
        break;
    }
}

void DropDown::OnMouseWheel(PointerEventArgs& e)
{
    ScrollContainer::OnMouseWheel(e);
    // Turning the wheel away from an open list closes it. On a closed one it steps the selection
    // by one item and stops at both ends.
    if (listOpened && !ClientRectangle().Contains(e.pos)) {
        SetListOpened(false);
        e.MarkHandled();
    } else if (!listOpened) {
        if (!items.empty())
            SetSelectedIndex(
                std::clamp(selectedIndex + (e.ScrollY() < 0.0f ? 1 : -1), 0, int(items.size()) - 1));
        e.MarkHandled();
    }
    // The rows may have moved under a resting pointer, so the highlight is worked out again.
    UpdateListHover(e);
}

void DropDown::OnPointerMove(PointerEventArgs& e)
{
    ScrollContainer::OnPointerMove(e);
    if (e.IsTouchEvent() || e.Handled())
        return;
    SetAndMarkDirty(hover, e.Y() < rowHeight && !listOpened);
    UpdateListHover(e);
}

// Only a point on a row highlights it: the open list claims every point,
// so the pointer may well be below the rows.
void DropDown::UpdateListHover(const PointerEventArgs& e)
{
    if (listOpened && e.Y() >= rowHeight)
        SetAndMarkDirty(selectedIndexTemp, RowAt(e.Y()));
}

void DropDown::OnPointerLeave()
{
    ScrollContainer::OnPointerLeave();
    SetAndMarkDirty(hover, false);
    // With the highlight gone, a following Enter keeps the current selection.
    SetAndMarkDirty(selectedIndexTemp, -1);
}

void DropDown::OnLostKeyboardFocus(bool) { SetListOpened(false); }

// The texture comes from the window's graphics, so it can be fetched only once the control is in a
// window.
void DropDown::OnAddedToWindow() { bmpArrow = Graphics().GetTextureAtlasRef("DropDownArrow"); }

bool DropDown::HitTest(Point winPos) const { return listOpened || WindowRectangle().Contains(winPos); }

std::string DropDown::GetTooltipInternal() const { return listOpened ? std::string() : tooltip; }

void DropDown::OnTouchClick(PointerEventArgs&) { ShowMobileListDialog(); }

void DropDown::ShowMobileListDialog()
{
    if (!window)
        return;
    const std::string title = prompt.empty() ? SelectValueLabel.Value() : prompt;
    // Held as a member so the dialog outlives this call; the callback uses it through a plain
    // pointer. The next call replaces it.
    optionsDialog = std::make_unique<DropDownOptionsDialog>(*window, title, items, selectedIndex);
    DropDownOptionsDialog* dialog = optionsDialog.get();
    dialog->ShowDialogAsync([this, dialog](DialogResult result) {
        // Any result other than OK leaves the selection alone.
        if (result == DialogResult::OK)
            SetSelectedIndex(dialog->SelectedIndex());
    });
}

void DropDown::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const bool on = Enabled();
    const Color line = on ? Theme::LightGreyColor1 : Theme::MediumGreyColor1;
    const int radius = GetTheme().CornerRadius;
    if (!transparent)
        c.FillAndDrawRoundedRectangle(Rectangle(0, 0, width, listOpened ? rowHeight : rowHeight - 1), radius,
                                      hover && on ? Theme::DarkGreyColor3 : Theme::DarkGreyColor1, line,
                                      listOpened ? RoundedRectangleSides::TopOnly : RoundedRectangleSides::AllSides);
    // Without an arrow both sizes are 0, and the text may use the full width less the margin.
    const int aw = bmpArrow ? bmpArrow.Width() : 0, ah = bmpArrow ? bmpArrow.Height() : 0;
    if (bmpArrow)
        c.DrawTextureAtlas(bmpArrow, float(width - aw - margin), float((rowHeight - ah) / 2), 1.0f, line);
    if (const std::string* text = Text())
        c.DrawText(*text, GetFonts().FontMedium, float(margin), 0.0f, line, TextMiddleLeft | TextEllipsis,
                   float(width - aw - margin), float(rowHeight));
    if (listOpened)
        RenderList(g);
    // Comes after the rows, so what the base adds to the overlay lands on top of them.
    ScrollContainer::OnRender(g);
}

void DropDown::RenderList(GraphicsBase& g)
{
    CommandList& c = g.OverlayCommandList();
    // Moves the origin below the head, so visible row i starts at i * rowHeight.
    c.PushTranslation(0.0f, float(rowHeight));
    const int radius = GetTheme().CornerRadius;
    c.FillAndDrawRoundedRectangle(Rectangle(0, 0, width, numVisibleItems * rowHeight - 1), radius,
                                  Theme::DarkGreyColor1, Theme::LightGreyColor1, RoundedRectangleSides::BottomOnly);
    const int first = GetListScroll();
    for (int i = 0; i < numVisibleItems && first + i < int(items.size()); i++) {
        const int item = first + i;
        if (item == selectedIndexTemp) {
            const Rectangle row(0, i * rowHeight, width, rowHeight);
            // The row at the bottom edge needs rounded corners, or its highlight would stick out
            // of the frame.
            if (i == numVisibleItems - 1)
                c.FillRoundedRectangle(row, GetTheme().CornerRadiusFill, Theme::DarkGreyColor3,
                                       RoundedRectangleSides::BottomOnly);
            else
                c.FillRectangle(row, Theme::DarkGreyColor3);
        }
        c.DrawText(items[size_t(item)], GetFonts().FontMedium, float(margin), float(i * rowHeight),
                   Theme::LightGreyColor1, TextMiddleLeft | TextClip, float(width - margin), float(rowHeight));
    }
    c.PopTransform();
}

} // namespace ostra
