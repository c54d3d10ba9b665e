// The compact form's control column: fixed rows right of the viewport, which
// stay at the right edge as the editor stretches.
#include <memory>

#include "controls/parameters/ParameterControlBase.h"
#include "editors/instrument/envelopes/EnvelopeEditor.h"

namespace ostra {

void EnvelopeEditor::PlaceCompactControl(Control* control, int row, CompactSlot slot)
{
    const int rowHeight = ParameterControlBase::GetDefaultHeight(Dpi());
    const int left = viewport->Right() + margin;
    const int half = compactRightPanelSizeX / 2 - margin;
    const int y = row * (rowHeight + margin);
    switch (slot) {
    case CompactSlot::Across:
        control->Move(left, y, compactRightPanelSizeX - margin, rowHeight);
        break;
    case CompactSlot::Left:
        control->Move(left, y, half, rowHeight);
        break;
    case CompactSlot::Right:
        control->Move(left + half + margin, y, half, rowHeight);
        break;
    }
    // The edit button is already a child.
    if (!control->HasParent())
        AddOwnedControl(std::unique_ptr<Control>(control));
}

} // namespace ostra
