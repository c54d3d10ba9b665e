/*
 * Shows one item of a list between a previous and a next arrow, and changes it by arrow, wheel or
 * a popup menu. The value and, unless fixed at construction, the items are read through callbacks
 * whenever needed, so the control keeps no copy of the current value. Every change ends in
 * InvokeValueChanged, which must run between InvokeValueChangeStart and InvokeValueChangeEnd. Menu
 * and wheel changes open and close that transaction in one call, while an arrow press keeps it
 * open until EndHold. Button indexes are -1 for the left arrow, 1 for the right and 0 for the
 * middle.
 */
#include "controls/parameters/ParameterList.h"

#include <algorithm>

#include "controls/window/ToolkitApplication.h"
#include "platform/localization/LocalizedTexts.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"
#include "render/vectors/VectorGraphics.h"

namespace ostra {

LocalizedString ParameterList::InvalidItemLabel;
LocalizedString ParameterList::SelectValueTooltip;
LocalizedString ParameterList::PrevNextValueTooltip;

// Links each text key to its string. It stands below the three strings because objects in one
// source file are initialised from top to bottom.
static const LocalizedTexts ParameterListTexts("ParameterList",
                                               {
                                                   {"InvalidItemLabel", &ParameterList::InvalidItemLabel},
                                                   {"SelectValueTooltip", &ParameterList::SelectValueTooltip},
                                                   {"PrevNextValueTooltip", &ParameterList::PrevNextValueTooltip},
                                               });

ParameterList::ParameterList(const ControlContext& ctx, std::string text, const std::vector<std::string>* items)
    : ParameterControlBase(ctx, std::move(text))
{
    bmpLeft = Graphics().GetTextureAtlasRef("ButtonLeft");
    bmpRight = Graphics().GetTextureAtlasRef("ButtonRight");
    // The arrows are squares as high as the control, or as wide as the arrow image if that is
    // larger.
    buttonSizeX = buttonSizeY = std::max(height, bmpLeft.Width());
    cornerRadius = Dpi().ScaleForWindow(4);
    // Passing a vector, even an empty one, fixes the items for good: they are copied, and
    // GetListItems is no longer asked.
    if (items) {
        listItems = *items;
        hasFixedItems = true;
    }
}

Rectangle ParameterList::GetButtonRect(int index) const
{
    if (index == -1)
        return Rectangle(0, 0, buttonSizeX, buttonSizeY);
    if (index == 1)
        return Rectangle(width - buttonSizeX, 0, buttonSizeX, buttonSizeY);
    // Any index other than -1 and 1 gives the middle. With a width of 200 and buttons of 23 it
    // starts at 23 and is 154 wide.
    return Rectangle(buttonSizeX, 0, width - 2 * buttonSizeX, buttonSizeY);
}

// The left arrow is tested first, so it wins where the arrows overlap in a very narrow control.
int ParameterList::GetButtonIndex(Point p) const
{
    for (int index : {-1, 0, 1})
        if (GetButtonRect(index).Contains(p))
            return index;
    return NoButton;
}

int ParameterList::GetValueInternal() const { return GetValue ? GetValue(const_cast<ParameterList*>(this)) : 0; }

std::vector<std::string> ParameterList::GetListItemsInternal() const
{
    if (hasFixedItems)
        return listItems;
    return GetListItems ? GetListItems(const_cast<ParameterList*>(this)) : std::vector<std::string>();
}

// The caller must already have opened the transaction. The events before and after the write run
// even when no ValueChanged callback is set.
void ParameterList::InvokeValueChanged(int index)
{
    InvokePreValueChange();
    if (ValueChanged)
        ValueChanged(this, index);
    InvokePostValueChange();
}

void ParameterList::ChangeValue(int delta)
{
    const int b = GetValueInternal();
    const int count = int(GetListItemsInternal().size());
    // An index outside the items has no neighbour to step to, so nothing is written. This also
    // covers an empty list, where the clamp below would have an upper bound of -1.
    if (b < 0 || b >= count)
        return;
    // Steps stop at the ends and do not wrap: with five items, a step of 1 from index 4 stays at 4
    // and raises no event.
    const int next = std::clamp(b + delta, 0, count - 1);
    if (next != b)
        InvokeValueChanged(next);
}

void ParameterList::ChangeValueWithTransaction(int delta)
{
    const int before = GetValueInternal();
    InvokeValueChangeStart();
    ChangeValue(delta);
    // The value is read back and not assumed, so a step at the end of the list or a write the
    // model refused is reported as unchanged.
    InvokeValueChangeEnd(before != GetValueInternal());
    MarkDirty();
}

void ParameterList::SetValueWithTransaction(int index)
{
    const int before = GetValueInternal();
    InvokeValueChangeStart();
    InvokeValueChanged(index);
    InvokeValueChangeEnd(before != GetValueInternal());
    MarkDirty();
}

void ParameterList::ShowList()
{
    if (!allowContextMenuList)
        return;
    const std::vector<std::string> items = GetListItemsInternal();
    const int current = GetValueInternal();
    std::vector<ContextMenuOption> options;
    for (int i = 0; i < int(items.size()); i++) {
        std::function<ContextMenuCheckState()> check;
        if (i == current)
            check = [] { return ContextMenuCheckState::Radio; };
        // The choice runs later from the menu, so it carries the index in the items as they were
        // when the menu opened. Each choice is a transaction of its own.
        options.emplace_back(items[size_t(i)], "", [this, i] { SetValueWithTransaction(i); }, check);
    }
    if (ToolkitApplication* app = App())
        app->ShowContextMenuAsync(std::move(options), ContextMenuNone, accentColor);
}

// The full form puts a mouse hint for the part under the pointer above the base tooltip. Without
// it only the base tooltip is shown, which is what BaseTooltipChanged uses, having no pointer
// position.
void ParameterList::UpdateTooltip(Point p, bool full)
{
    std::string text;
    if (full)
        text = "<MouseLeft> " + (GetButtonIndex(p) == 0 ? SelectValueTooltip.Value() : PrevNextValueTooltip.Value());
    if (!baseTooltip.empty()) {
        if (!text.empty())
            text += "\n";
        text += baseTooltip;
    }
    SetToolTip(text);
}

void ParameterList::BaseTooltipChanged() { UpdateTooltip(Point(), false); }

Rectangle ParameterList::GetAdditionalIconRect(int index) const
{
    Rectangle r = ParameterControlBase::GetAdditionalIconRect(index);
    // The base class places icons at the outer edges, which the arrows occupy here, so left icons
    // move right and right icons move left by one button.
    r.x += index >= 0 ? buttonSizeX : -buttonSizeX;
    return r;
}

void ParameterList::OnPointerDown(PointerEventArgs& e)
{
    if (!e.Left() || e.Handled())
        return;
    const int index = GetButtonIndex(e.Position());
    if (index != -1 && index != 1)
        return;
    const int value = GetValueInternal();
    const int count = int(GetListItemsInternal().size());
    // An arrow that cannot move further starts no hold, which avoids an empty transaction.
    if ((index == -1 && value == 0) || (index == 1 && value == count - 1))
        return;
    // The first step happens at once below. This is the longer wait before repeating starts, so a
    // short click moves one item only.
    changeDelay = 0.35f;
    capture = true;
    captureButton = index;
    captureValueStart = value;
    // The transaction stays open until EndHold, so all steps of one hold form a single edit.
    InvokeValueChangeStart();
    ChangeValue(index);
    RequestTickEnabled(true);
    CapturePointer();
    MarkDirty();
    e.MarkHandled();
}

void ParameterList::Tick(float delta)
{
    ParameterControlBase::Tick(delta);
    if (!capture)
        return;
    changeDelay -= delta;
    // At most one step is made per tick, however large delta is, and the wait restarts from 0.1
    // without carrying over the excess. A hold of 0.6 steps at 0 and then at about 0.35, 0.45 and
    // 0.55, four steps in all.
    if (changeDelay <= 0.0f) {
        ChangeValue(captureButton);
        changeDelay = 0.1f;
    }
}

void ParameterList::EndHold()
{
    // The comparison is with the value from before the first step, so it covers the whole hold.
    InvokeValueChangeEnd(captureValueStart != GetValueInternal());
    RequestTickEnabled(false);
    ReleasePointer();
    MarkDirty();
    capture = false;
    captureButton = 0;
}

void ParameterList::OnPointerUp(PointerEventArgs& e)
{
    if (e.Handled())
        return;
    // The release ends the hold wherever the pointer is by then, and the return keeps it from
    // opening the list if it is over the middle.
    if (capture && e.Left()) {
        EndHold();
        e.MarkHandled();
        return;
    }
    if ((e.Left() || e.Right()) && GetButtonIndex(e.Position()) == 0)
        ShowList();
}

// A list taken out of the window while an arrow is held ends the step first.
void ParameterList::OnPointerCaptureLost()
{
    // The hold has an open transaction, which must be closed here when the pointer is taken away
    // before a release.
    if (capture)
        EndHold();
}

void ParameterList::OnRemovingFromWindow()
{
    if (capture)
        EndHold();
}

void ParameterList::OnTouchClick(PointerEventArgs& e)
{
    if (!e.Handled() && GetButtonIndex(e.Position()) == 0)
        ShowList();
}

void ParameterList::OnMouseWheel(PointerEventArgs& e)
{
    // Where a surrounding container can scroll, the wheel is left to it, so scrolling past the
    // control does not change its value.
    if (IsInScrollingContainerThatCanScrollVertically())
        return;
    // Prevents a second transaction from starting inside an open one, such as that of a held
    // arrow.
    if (IsTransactionInProgress && IsTransactionInProgress())
        return;
    // A negative ScrollY selects the next item. At the end of the list the transaction still opens
    // and closes, reported as unchanged.
    ChangeValueWithTransaction(e.ScrollY() < 0.0f ? 1 : -1);
}

void ParameterList::OnPointerMove(PointerEventArgs& e)
{
    ParameterControlBase::OnPointerMove(e);
    SetAndMarkDirty(hoverButtonIndex, GetButtonIndex(e.Position()));
    UpdateTooltip(e.Position(), true);
}

void ParameterList::OnPointerLeave()
{
    ResetIconHoverAndPress();
    // Index 0 is the middle, which has no hover look, so both arrows return to normal.
    SetAndMarkDirty(hoverButtonIndex, 0);
}

void ParameterList::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const Color line = GetDrawLineColor();
    const Rectangle left = GetButtonRect(-1);
    const Rectangle right = GetButtonRect(1);
    c.FillAndDrawRectangle(Rectangle(left.Right(), 0, right.x - left.Right(), height), Theme::DarkGreyColor1, line);
    const int pressOffset = int(Dpi().ScaleForWindowFloat(1.0f));
    auto drawButton = [&](const Rectangle& r, int index, const TextureAtlasRef& image, RoundedRectangleSides sides) {
        const bool hovered = hoverButtonIndex == index;
        c.FillAndDrawRoundedRectangle(r, cornerRadius, Theme::DarkGreyColor1.Lighten(hovered ? 32 : 0), line,
                                      sides);
        // The image of the held arrow moves down slightly to look pressed.
        const int offset = capture && captureButton == index ? pressOffset : 0;
        c.DrawTextureAtlasCentered(image, Rectangle(r.x + 1, r.y + 1 + offset, r.width, r.height), bmpScale,
                                   line.Lighten(hovered ? 16 : 0));
    };
    drawButton(left, -1, bmpLeft, RoundedRectangleSides::LeftOnly);
    drawButton(right, 1, bmpRight, RoundedRectangleSides::RightOnly);

    const std::vector<std::string> items = GetListItemsInternal();
    const int index = GetValueInternal();
    const std::string item = index >= 0 && index < int(items.size()) ? items[size_t(index)] : InvalidItemLabel.Value();
    // Items may carry a picture in place of text: the part after "img:" names an atlas image and
    // the part after "vec:" a vector graphic. Neither draws the caption.
    if (item.rfind("img:", 0) == 0) {
        c.DrawTextureAtlasCentered(Graphics().GetTextureAtlasRef(item.substr(4)), ClientRectangle(), 1.0f, line);
    } else if (item.rfind("vec:", 0) == 0) {
        if (const VectorGraphics* v = Graphics().GetVectorGraphics(item.substr(4)); v && v->Bounds().height > 0) {
            const RectangleF b = v->Bounds();
            // The graphic fills 80 percent of the control's height, and the offsets below put the
            // centre of its bounds on the centre of the control. With a height of 23 and bounds 46
            // high the scale is 0.4. The check for a positive height above keeps this division
            // valid.
            const float scale = 0.8f * float(height) / b.height;
            c.PushTransform(float(width) * 0.5f - (b.x + b.width * 0.5f) * scale,
                            float(height) * 0.5f - (b.y + b.height * 0.5f) * scale, scale, scale);
            v->Draw(c, line);
            c.PopTransform();
        }
    } else {
        int x0 = left.Right();
        int x1 = right.x;
        // The text gets only the space between the innermost icons: left icons push its start to
        // the right and right icons pull its end to the left.
        ForEachAdditionalIcon([&](int i, const TextureAtlasRef&, Rectangle r) {
            if (i >= 0)
                x0 = std::max(x0, r.Right());
            else
                x1 = std::min(x1, r.x);
            return true;
        });
        const std::string text = caption.empty() ? item : caption + " : " + item;
        // The width is kept at 1 or more, even when arrows and icons leave no room.
        c.DrawText(text, font, float(x0), caption.empty() ? 1.0f : 0.0f, line, TextMiddleCenter | TextEllipsis,
                   float(std::max(1, x1 - x0)), float(height));
    }
    RenderAdditionalIcons(g, false);
}

} // namespace ostra
