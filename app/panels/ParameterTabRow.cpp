/*
 * Draws a row of text tabs and turns pointer or touch input into a selected index, announced
 * through SelectedIndexChanged. UpdatePositions divides the width into tab edges at construction
 * and on each resize; hit testing and drawing both read those edges, so they agree on where a tab
 * lies.
 */
#include "app/panels/ParameterTabRow.h"

#include <cmath>

#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/text/Font.h"
#include "render/text/Fonts.h"

namespace ostra {

ParameterTabRow::ParameterTabRow(const ControlContext& ctx, std::vector<std::string> names, int selected, Color c)
    : Control(ctx), tabNames(std::move(names)), selectedIndex(selected), color(c)
{
    height = Dpi().ScaleForWindow(22);
    UpdatePositions();
}

void ParameterTabRow::SetSelectedIndex(int value)
{
    if (value == selectedIndex)
        return;
    selectedIndex = value;
    MarkDirty();
    SelectedIndexChanged.Raise(this, selectedIndex);
}

// Widths follow the text: labels measuring 30, 60 and 90 in a row of 360 give the edges 0, 60,
// 180, 360. Shares are rounded one by one, so the last edge can miss the row's width by some
// pixels. If no label has a width, the tabs share equally.
void ParameterTabRow::UpdatePositions()
{
    std::vector<float> widths;
    float total = 0.0f;
    for (const std::string& name : tabNames) {
        widths.push_back(float(GetFonts().FontMedium->MeasureString(name)));
        total += widths.back();
    }
    tabPosX.assign(1, 0);
    for (float w : widths) {
        const float share = total > 0.0f ? w / total : 1.0f / float(widths.size());
        tabPosX.push_back(tabPosX.back() + int(std::nearbyint(share * float(width))));
    }
}

// A position past the last edge counts as the last tab, which covers the rounding gap; without
// tabs the answer is -1.
int ParameterTabRow::GetTabIndexForPosition(int x) const
{
    for (size_t i = 1; i < tabPosX.size(); i++)
        if (x < tabPosX[i])
            return int(i) - 1;
    return int(tabNames.size()) - 1;
}

// Setting the lowest bit makes a scaled thickness odd: 4 becomes 5, and 5 stays.
int ParameterTabRow::ScaleLineForWindow(int w) const { return w == 1 ? 1 : Dpi().ScaleForWindow(float(w)) | 1; }

void ParameterTabRow::OnPointerDown(PointerEventArgs& e)
{
    const int index = GetTabIndexForPosition(e.X());
    if (e.Left() && !e.Handled() && !e.IsTouchEvent())
        SetAndMarkDirty(pressedIndex, index);
    SetAndMarkDirty(hoverIndex, index);
}

// Raises the event even when the tab is already selected, unlike SetSelectedIndex.
void ParameterTabRow::Select(int index)
{
    selectedIndex = index;
    MarkDirty();
    SelectedIndexChanged.Raise(this, selectedIndex);
}

void ParameterTabRow::OnPointerUp(PointerEventArgs& e)
{
    if (!e.Left() || e.IsTouchEvent())
        return;
    SetAndMarkDirty(pressedIndex, -1);
    // The tab under the release is selected, even if the press began on another one.
    Select(GetTabIndexForPosition(e.X()));
}

void ParameterTabRow::OnTouchClick(PointerEventArgs& e) { Select(GetTabIndexForPosition(e.X())); }

void ParameterTabRow::OnPointerMove(PointerEventArgs& e) { SetAndMarkDirty(hoverIndex, GetTabIndexForPosition(e.X())); }

void ParameterTabRow::OnPointerLeave()
{
    SetAndMarkDirty(hoverIndex, -1);
    SetAndMarkDirty(pressedIndex, -1);
}

void ParameterTabRow::OnResize(ResizeEventArgs&) { UpdatePositions(); }

void ParameterTabRow::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const Fonts& fonts = GetFonts();
    for (size_t i = 0; i + 1 < tabPosX.size(); i++) {
        const int x0 = tabPosX[i];
        const int x1 = tabPosX[i + 1];
        const bool selected = int(i) == selectedIndex;
        const bool pressed = int(i) == pressedIndex;
        c.PushTranslation(float(x0), pressed ? 1.0f : 0.0f);
        c.DrawText(tabNames[i], selected ? fonts.FontMediumBold : fonts.FontMedium, 0.0f, 0.0f,
                   Color::FromArgb(selected ? 255 : 192, color), TextMiddleCenter, float(x1 - x0), float(height));
        // Popped before the line is drawn, so only the label moves down while pressed.
        c.PopTransform();
        const int t = selected ? ScaleLineForWindow(3) : 1;
        // The line is centred on y, so this puts its lower edge on the bottom of the row: height
        // 22 and thickness 5 give 19.5, covering 17 to 22.
        const float y = float(height) - float(t) * 0.5f;
        c.DrawLine(float(x0), y, float(x1), y, color, t);
    }
}

} // namespace ostra
