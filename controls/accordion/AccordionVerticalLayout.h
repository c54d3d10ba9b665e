#pragma once
// A vertical stack of accordion headers that lets the user drag one to a new
// row; a line shows where it would land.
#include <functional>
#include <memory>
#include <vector>

#include "controls/layouts/LinearLayout.h"

namespace ostra {

class AccordionButton;
class CaptureOperation;

class AccordionVerticalLayout : public LinearLayout {
public:
    using ReorderCallback = std::function<void(AccordionButton*, int)>;

    AccordionVerticalLayout(const ControlContext& ctx, int spacing);
    ~AccordionVerticalLayout() override;

    void StartReorderingCaptureOperation(AccordionButton* header, Point position, std::vector<int> insertionRows,
                                         ReorderCallback callback);
    // −1 when there are no insertion rows.
    int FindBestReorderInsertionRow(Point p) const;
    bool IsReordering() const;

    void OnRender(GraphicsBase& g) override;

private:
    void Reorder_Update(PointerEventArgs& e, CaptureOperationState state);
    int RowY(int row) const;

    std::unique_ptr<CaptureOperation> reorder;
    // One drag at a time across every layout.
    static inline AccordionButton* reorderButton = nullptr;
    static inline ReorderCallback reorderCallback;
    static inline std::vector<int> reorderInsertionPoints;
};

} // namespace ostra
