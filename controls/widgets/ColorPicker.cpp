/*
 * Pointer positions are turned into a palette column and row, and the colour found there becomes
 * the selection. Press, drag and double click all go through ChangeColor, which raises
 * ColorChanged when the colour differs from the current one. Drawing walks the same grid and
 * frames the cells that match the selection.
 */
#include "controls/widgets/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "model/base/Palette.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

namespace {

constexpr int kColumns = Palette::NumHues;
constexpr int kRows = Palette::NumShades;

} // namespace

ColorPicker::ColorPicker(const ControlContext& ctx, Color initialColor, bool clip)
    : ClippedControl(ctx), selectedColor(initialColor)
{
    supportsDoubleClick = true;
    SetClipRegionEnabled(clip);
    SetClipRegionRoundedCorners(GetTheme().CornerRadius, RoundedRectangleSides::AllSides,
                                RoundedCornerColors(Theme::LightGreyColor1), RoundedClipRegionOption::Outline);
}

void ColorPicker::SetDesiredWidth(int w, int maxH)
{
    // The height follows from the grid's proportions, so cells come out about square. A maxH of
    // zero or less means no limit.
    int h = w * kRows / kColumns;
    if (maxH > 0 && maxH < h) {
        const double r = double(maxH) / h;
        // Both sides shrink by one factor to keep the proportions: 300 by 200 with maxH 100 gives
        // r 0.5 and a size of 150 by 100.
        w = int(std::nearbyint(w * r));
        h = int(std::nearbyint(r * h));
    }
    Resize(std::max(1, w), std::max(1, h));
}

void ColorPicker::ChangeColor(int x, int y)
{
    // Cell sizes are kept as doubles so rounding does not build up across the grid. The clamp is
    // needed because a captured drag can report points outside the control, and x equal to width
    // would give kColumns, one past the last column.
    const int column = std::clamp(int(x / (double(width) / kColumns)), 0, kColumns - 1);
    const int row = std::clamp(int(y / (double(height) / kRows)), 0, kRows - 1);
    const Color picked = Palette::ColorAt(column, row);
    // Dragging within one swatch ends here, so listeners are not called for every move.
    if (picked == selectedColor)
        return;
    selectedColor = picked;
    MarkDirty();
    if (!ColorChanged.Empty())
        ColorChanged.Raise(this, selectedColor);
}

void ColorPicker::OnPointerDown(PointerEventArgs& e)
{
    if (!e.Left())
        return;
    ChangeColor(e.X(), e.Y());
    // Capture keeps the moves coming here when the drag leaves the grid.
    CapturePointer();
    e.MarkHandled();
}

void ColorPicker::OnPointerMove(PointerEventArgs& e)
{
    if (!e.Left())
        return;
    ChangeColor(e.X(), e.Y());
    e.MarkHandled();
}

void ColorPicker::OnMouseDoubleClick(PointerEventArgs& e)
{
    if (!e.Left())
        return;
    ChangeColor(e.X(), e.Y());
    ReleasePointer();
    if (!DoubleClicked.Empty())
        DoubleClicked.Raise(this);
    e.MarkHandled();
}

void ColorPicker::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const int inset = g.LineWidthBias() + 1;
    for (int i = 0; i < kColumns; i++) {
        // A cell's right edge is computed just as the next cell's left edge is, so no gaps open
        // when the width does not divide evenly.
        const int x0 = int(double(i) * width / kColumns), x1 = int(double(i + 1) * width / kColumns);
        for (int j = 0; j < kRows; j++) {
            const int y0 = int(double(j) * height / kRows), y1 = int(double(j + 1) * height / kRows);
            const Color swatch = Palette::ColorAt(i, j);
            c.FillRectangle(float(x0), float(y0), float(x1), float(y1), swatch);
            if (swatch != selectedColor)
                continue;
            // Sides on the outer edge move in so the frame stays inside the clip outline.
            c.DrawRectangle(float(i == 0 ? x0 + inset : x0), float(j == 0 ? y0 + inset : y0),
                            float(i == kColumns - 1 ? x1 - inset : x1), float(j == kRows - 1 ? y1 - inset : y1),
                            Theme::BlackColor);
        }
    }
}

} // namespace ostra
