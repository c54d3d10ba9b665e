/*
 * Places children on a grid by turning cell rectangles into pixel edges. Adding, removing and
 * resizing each trigger a full pass of RepositionControls, which does nothing while suspended;
 * ResumeLayout then makes up for it with a single pass.
 */
#include "controls/layouts/GridLayout.h"

#include <algorithm>
#include <cmath>

namespace ostra {

// At least one column and row, because both counts are used as divisors.
GridLayout::GridLayout(const ControlContext& ctx, int columns, int rows, int columnSpacing, int rowSpacing)
    : Container(ctx), gridSizeX(std::max(1, columns)), gridSizeY(std::max(1, rows)), gridSpacingX(columnSpacing),
      gridSpacingY(rowSpacing)
{
}

void GridLayout::SetControlLayout(Control* ctrl, int column, int row, int columnSpan, int rowSpan)
{
    // Only records the cells; a child already in place moves at the next layout pass.
    controlLayouts[ctrl] = Rectangle(column, row, columnSpan, rowSpan);
}

void GridLayout::AddControl(Control* ctrl, int column, int row, int columnSpan, int rowSpan)
{
    // Recorded first, so the pass run by OnControlAdded already finds the rectangle.
    SetControlLayout(ctrl, column, row, columnSpan, rowSpan);
    Container::AddControl(ctrl);
}

void GridLayout::ResumeLayout()
{
    suspended = false;
    RepositionControls();
}

void GridLayout::CellEdges(int size, int count, int cellSpacing, std::vector<int>& starts, std::vector<int>& ends)
{
    // Starts are rounded from the exact cell size, so leftover pixels are spread out: 100 pixels
    // in 3 cells without spacing start at 0, 33 and 67 and end at 33, 67 and 100.
    const double cell = double(size - (count - 1) * cellSpacing) / count;
    starts.resize(count);
    ends.resize(count);
    for (int i = 0; i < count; i++)
        starts[i] = int(std::round(i * cellSpacing + i * cell));
    for (int i = 0; i < count; i++)
        ends[i] = i == count - 1 ? size : starts[i + 1] - cellSpacing;
}

void GridLayout::RepositionControls()
{
    if (suspended)
        return;
    std::vector<int> colStart, colEnd, rowStart, rowEnd;
    CellEdges(width, gridSizeX, gridSpacingX, colStart, colEnd);
    CellEdges(height, gridSizeY, gridSpacingY, rowStart, rowEnd);
    const auto& children = Controls();
    for (size_t k = 0; k < children.size(); k++) {
        Control* c = children[k];
        // With three columns, index 4 falls in column 1, row 1.
        Rectangle cellRect(int(k) % gridSizeX, int(k) / gridSizeX, 1, 1);
        if (auto it = controlLayouts.find(c); it != controlLayouts.end())
            cellRect = it->second;
        // Cells outside the grid are clamped into it rather than read past the edge tables.
        const int col = std::clamp(cellRect.x, 0, gridSizeX - 1);
        const int row = std::clamp(cellRect.y, 0, gridSizeY - 1);
        // A span covers at least one cell and stops at the edge: column 2 with span 3 in four
        // columns ends at column 3.
        const int lastCol = std::clamp(col + cellRect.width - 1, col, gridSizeX - 1);
        const int lastRow = std::clamp(row + cellRect.height - 1, row, gridSizeY - 1);
        c->Move(colStart[col], rowStart[row], colEnd[lastCol] - colStart[col], rowEnd[lastRow] - rowStart[row]);
    }
}

void GridLayout::OnControlAdded(Control*) { RepositionControls(); }

void GridLayout::OnControlRemoved(Control* ctrl)
{
    RepositionControls();
    // Dropped so that a later control at the same address does not inherit these cells.
    controlLayouts.erase(ctrl);
}

void GridLayout::OnResize(ResizeEventArgs& e)
{
    Container::OnResize(e);
    RepositionControls();
}

} // namespace ostra
