/*
 * Draws the grid in layers: background, row colors, header, hover highlight, cells, separating
 * lines, and last whatever the base class adds. OnRender works out which rows are visible and
 * moves the origin to each cell, so RenderCell and RenderSliderCell draw from (0, 0) within the
 * cell's width and height. Cell values are read leniently: a value of another type draws as empty
 * text, zero or unchecked instead of failing. The clickable zones drawn here must match those the
 * pointer handlers test.
 */
#include <algorithm>
#include <cmath>

#include "controls/grid/Grid.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

namespace {

std::string CellText(const CellValue& v)
{
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    return {};
}

int CellInt(const CellValue& v)
{
    const auto* i = std::get_if<int32_t>(&v);
    return i ? *i : 0;
}

bool CellBool(const CellValue& v)
{
    const auto* b = std::get_if<bool>(&v);
    return b && *b;
}

} // namespace

// Only the visible rows are drawn, so the cost follows the grid's height,
// not its item count.
void Grid::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const int first = scrollY / rowHeight;
    const Color colorA =
        Enabled() ? Theme::LightGreyColor1 : Color::Lerp(Theme::LightGreyColor1, Theme::DarkGreyColor2, 128);
    c.FillClipRegion(Theme::DarkGreyColor1);
    // With room for 10 items, 12 loaded and 5 scrolled away, 7 are drawn. A result of zero or less
    // simply skips the loops.
    const int visibleItems = std::min(numItemRows, ItemCount() - first);
    for (int k = 0; k < visibleItems && !rowColors.empty(); k++) {
        // The color list can be shorter than the data, since it keeps the size it had when first
        // filled.
        if (first + k >= int(rowColors.size()))
            break;
        const float y = float((k + numHeaderRows) * rowHeight);
        c.FillRectangle(0.0f, y, float(width - 1), y + rowHeight, rowColors[first + k]);
    }
    if (numHeaderRows) {
        c.FillRectangle(0.0f, 0.0f, float(width), float(rowHeight), Theme::DarkGreyColor3);
        for (size_t i = 0; i < columns.size(); i++)
            c.DrawText(columns[i].Name, font, float(columnOffsets[i] + margin), 0.0f, foreColor,
                       TextLeft | TextMiddle, 0.0f, float(rowHeight));
    }
    // Drawn over row colors but under the cells, so text stays readable. The range check drops a
    // hovered row that is scrolled out of view or no longer loaded, and the header's -1.
    if (!data.empty() && Enabled() && hoverCol >= 0 && hoverRow >= first && hoverRow < first + visibleItems) {
        const float y = float((hoverRow - first + numHeaderRows) * rowHeight);
        if (fullRowSelect)
            c.FillRectangle(0.0f, y, float(width), y + rowHeight, Theme::DarkGreyColor3);
        else
            c.FillRectangle(float(columnOffsets[hoverCol]), y, float(columnOffsets[hoverCol] + columnWidths[hoverCol]),
                            y + rowHeight, Theme::DarkGreyColor3);
    }
    for (int k = 0; k < visibleItems; k++) {
        const int row = first + k;
        for (int col = 0; col < int(columns.size()) && col < int(data[row].size()); col++) {
            // The visible drop-down control takes this cell's place during an edit.
            if (row == dropDownRow && col == dropDownCol)
                continue;
            // Each push needs its pop, or the cells that follow would be shifted.
            c.PushTranslation(float(columnOffsets[col]), float((k + numHeaderRows) * rowHeight));
            RenderCell(c, row, col, IsCellOrColumnEnabled(row, col), colorA);
            c.PopTransform();
        }
    }
    // Lines follow the grid's fixed row count, so rows without data are ruled too. With 5 rows and
    // a header they are at rows 2 to 4, and the header's own line is drawn below in foreColor.
    for (int j = numHeaderRows + 1; j <= numRows - 1; j++)
        c.DrawLine(0.0f, float(j * rowHeight), float(width), float(j * rowHeight), Theme::BlackColor);
    // The first and last offsets are the outer edges, so only inner boundaries get a line.
    for (size_t i = 1; i + 1 < columnOffsets.size(); i++)
        c.DrawLine(float(columnOffsets[i]), 0.0f, float(columnOffsets[i]), float(height), Theme::BlackColor);
    if (numHeaderRows)
        c.DrawLine(0.0f, float(rowHeight), float(width - 1), float(rowHeight), foreColor);
    // Runs last so that what the base class draws lies on top of the cells.
    ScrollContainer::OnRender(g);
}

// Expects the origin at the cell's corner. The enabled flag affects only slider and numeric cells,
// which show "N/A" when disabled; other kinds look the same either way.
void Grid::RenderCell(CommandList& c, int row, int col, bool enabled, Color colorA)
{
    const CellValue& v = data[row][col];
    const ColumnDesc& d = columns[col];
    const float w = float(columnWidths[col]);
    const float h = float(rowHeight);
    switch (d.Type) {
    case ColumnType::CheckBox: {
        const float bw = float(bmpCheckOn.Width()), bh = float(bmpCheckOn.Height());
        // Rounding down keeps the image on whole pixels: a 15 wide image in a 20 wide cell starts
        // at 2, not 2.5.
        c.PushTranslation(std::floor((w - bw) / 2), std::floor((h - bh) / 2));
        c.DrawRoundedRectangle(0.0f, 0.0f, bw - 1, bh - 1, GetTheme().CornerRadius / 2, 1, colorA);
        c.DrawTextureAtlas(CellBool(v) ? bmpCheckOn : bmpCheckOff, 0.0f, 0.0f, 1.0f, colorA);
        c.PopTransform();
        break;
    }
    case ColumnType::Radio: {
        const float bw = float(bmpRadioOn.Width()), bh = float(bmpRadioOn.Height());
        c.DrawTextureAtlas(CellBool(v) ? bmpRadioOn : bmpRadioOff, std::floor((w - bw) / 2), std::floor((h - bh) / 2),
                           1.0f, colorA);
        break;
    }
    case ColumnType::Label:
        c.DrawText(CellText(v), font, float(margin), 0.0f, colorA,
                   TextLeft | TextMiddle | (d.Ellipsis ? TextEllipsis : 0), w - 2 * margin, h);
        break;
    case ColumnType::Button: {
        // The text stops before the square button: a cell 100 wide with height 20 and margin 4
        // leaves it 72.
        c.DrawText(CellText(v), font, float(margin), 0.0f, colorA, TextLeft | TextMiddle, w - h - 2 * margin, h);
        const bool hot = hoverRow == row && hoverCol == col && hoverButton;
        // This square covers the same area IsPointInButton tests, so the two must change together.
        c.PushTranslation(w - h, 0.0f);
        c.FillAndDrawRectangle(0.0f, 0.0f, h - 1, h, hot ? Theme::MediumGreyColor1 : Theme::DarkGreyColor3, colorA);
        c.DrawText("...", fontBold, 0.0f, 0.0f, colorA, TextCenter | TextMiddle, h, h);
        c.PopTransform();
        break;
    }
    // Drawn as the closed, transparent drop-down that edits it would draw itself.
    case ColumnType::DropDown: {
        const float aw = float(bmpDropDownArrow.Width()), ah = float(bmpDropDownArrow.Height());
        if (bmpDropDownArrow)
            c.DrawTextureAtlas(bmpDropDownArrow, w - aw - margin, std::floor((h - ah) / 2), 1.0f, colorA);
        c.DrawText(CellText(v), font, float(margin), 0.0f, colorA, TextMiddleLeft | TextEllipsis, w - aw - margin,
                   h);
        break;
    }
    case ColumnType::Slider:
        RenderSliderCell(c, row, col, enabled, colorA);
        break;
    case ColumnType::Image:
        // The cell's text names an atlas image, looked up on each draw; an empty name draws
        // nothing.
        if (const std::string name = CellText(v); !name.empty())
            c.DrawTextureAtlasCentered(Graphics().GetTextureAtlasRef(name), 0.0f, 0.0f, float(checkBoxWidth), h,
                                       1.0f, colorA);
        break;
    case ColumnType::NumericUpDown:
        if (!enabled) {
            c.DrawText("N/A", font, 0.0f, 0.0f, Theme::MediumGreyColor1, TextCenter | TextMiddle, w, h);
            break;
        }
        // Both signs sit in squares of the row's height, the same end zones in which
        // PressCellOfKind steps the value.
        c.DrawTextureAtlasCentered(bmpUpDownMinus, 0.0f, 0.0f, h, h, 1.0f, colorA);
        c.DrawTextureAtlasCentered(bmpUpDownPlus, w - h, 0.0f, h, h, 1.0f, colorA);
        c.DrawText(std::to_string(CellInt(v)), font, 0.0f, 0.0f, colorA, TextCenter | TextMiddle, w, h);
        break;
    }
}

// A bar whose bounds meet draws no fill instead of dividing by zero.
void Grid::RenderSliderCell(CommandList& c, int row, int col, bool enabled, Color colorA)
{
    const float w = float(columnWidths[col]);
    const float h = float(rowHeight);
    if (!enabled) {
        c.DrawText("N/A", fontBold, 0.0f, 0.0f, Theme::MediumGreyColor1, TextCenter | TextMiddle, w, h);
        return;
    }
    int min, max;
    NumberFormatter fmt;
    GetCellSliderData(row, col, min, max, fmt);
    const int value = CellInt(data[row][col]);
    if (max != min) {
        // A value of 25 between 0 and 100 fills 50 of a 200 wide cell. The float casts avoid
        // integer division, which would give 0 here.
        const float fill = std::round(float(value - min) / float(max - min) * w);
        c.FillRectangle(0.0f, 0.0f, fill, h, Theme::DarkGreyColor4);
    }
    // An empty formatter would throw when called, so the default text is used in its place.
    c.DrawText(fmt ? fmt(value) : DefaultFormat(value), font, 0.0f, 0.0f, colorA, TextCenter | TextMiddle, w, h);
}

} // namespace ostra
