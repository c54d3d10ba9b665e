/*
 * Lets a drag pick a new row for a header. StartReorderingCaptureOperation stores the header, the
 * allowed rows and the callback in statics shared by the layouts, then starts a capture whose
 * callback is Reorder_Update. While it is active, OnRender draws a line at the row the pointer
 * would drop on. The drop uses the same search, so line and result agree, and the layout leaves
 * the actual move to the callback.
 */
#include "controls/accordion/AccordionVerticalLayout.h"

#include "controls/accordion/AccordionButton.h"
#include "controls/capture/CaptureOperation.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"

namespace ostra {

AccordionVerticalLayout::AccordionVerticalLayout(const ControlContext& ctx, int spacing)
    : LinearLayout(ctx, true, spacing)
{
}

AccordionVerticalLayout::~AccordionVerticalLayout() = default;

void AccordionVerticalLayout::StartReorderingCaptureOperation(AccordionButton* header, Point position,
                                                              std::vector<int> insertionRows, ReorderCallback callback)
{
    reorderButton = header;
    reorderInsertionPoints = std::move(insertionRows);
    reorderCallback = std::move(callback);
    // Built on the first drag and reused, because each construction registers another operation
    // with this control.
    if (!reorder)
        reorder = std::make_unique<CaptureOperation>(
            *this, [this](PointerEventArgs& e, CaptureOperationState state, float) { Reorder_Update(e, state); },
            CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesY, std::string(),
            "AccordionReorder");
    PointerEventArgs e(PointerEventArgs::ButtonLeft, position, false);
    // No threshold flag is set, so Reorder_Update already runs with Starting inside this call.
    StartCaptureOperation(e, reorder.get());
}

bool AccordionVerticalLayout::IsReordering() const { return reorder && IsCaptureOperationActive(reorder.get()); }

void AccordionVerticalLayout::Reorder_Update(PointerEventArgs& e, CaptureOperationState state)
{
    // Each callback repaints, so the line follows the pointer and disappears after the end.
    MarkDirty();
    if (state != CaptureOperationState::Ending && state != CaptureOperationState::Aborting)
        return;
    if (state == CaptureOperationState::Ending) {
        const int row = FindBestReorderInsertionRow(e.Position());
        if (row >= 0 && reorderCallback)
            reorderCallback(reorderButton, row);
    }
    reorderButton = nullptr;
    reorderCallback = nullptr;
    reorderInsertionPoints.clear();
}

int AccordionVerticalLayout::RowY(int row) const
{
    const auto& children = Controls();
    // A row equal to the child count means the place after the last child: with three children,
    // row 3 gives the bottom of the third.
    if (row < int(children.size()))
        return children[size_t(row)]->Top();
    return children.empty() ? 0 : children.back()->Bottom();
}

int AccordionVerticalLayout::FindBestReorderInsertionRow(Point p) const
{
    // No rows to drop on: no answer, rather than the last of none.
    if (reorderInsertionPoints.empty())
        return -1;
    // Expects rows ordered from top to bottom. With rows 0, 2 and 5 at y 0, 40 and 100, a pointer
    // at y 70 stops at row 5 and returns 2; above the first row it returns the first.
    for (size_t i = 0; i < reorderInsertionPoints.size(); i++)
        if (RowY(reorderInsertionPoints[i]) > p.y)
            return reorderInsertionPoints[i == 0 ? 0 : i - 1];
    return reorderInsertionPoints.back();
}

void AccordionVerticalLayout::OnRender(GraphicsBase& g)
{
    LinearLayout::OnRender(g);
    if (!IsReordering() || !reorderButton)
        return;
    const int row = FindBestReorderInsertionRow(WindowToControl(LastPointerPosition()));
    if (row < 0)
        return;
    const float y = float(RowY(row));
    g.OverlayCommandList().DrawLine(0.0f, y, float(width), y, reorderButton->ForeColor(), 5);
}

} // namespace ostra
