#pragma once
// Divides its area into equal cells; each child covers a cell rectangle,
// or the next free cell in adding order when it has none.
#include <unordered_map>
#include <vector>

#include "controls/Container.h"

namespace ostra {

class GridLayout : public Container {
public:
    GridLayout(const ControlContext& ctx, int columns, int rows, int columnSpacing, int rowSpacing);

    void SetControlLayout(Control* ctrl, int column, int row, int columnSpan = 1, int rowSpan = 1);
    void AddControl(Control* ctrl, int column, int row, int columnSpan = 1, int rowSpan = 1);
    using Container::AddControl;
    void SuspendLayout() { suspended = true; }
    void ResumeLayout();
    void RepositionControls();

    // Start and end pixel of each of count cells over size (the last ends at size).
    static void CellEdges(int size, int count, int cellSpacing, std::vector<int>& starts, std::vector<int>& ends);

    int gridSizeX;
    int gridSizeY;
    int gridSpacingX;
    int gridSpacingY;
    bool suspended = false;

protected:
    void OnControlAdded(Control* ctrl) override;
    void OnControlRemoved(Control* ctrl) override;
    void OnResize(ResizeEventArgs& e) override;

private:
    std::unordered_map<const Control*, Rectangle> controlLayouts;
};

} // namespace ostra
