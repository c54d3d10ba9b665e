#pragma once
// The glue the instrument editors' tool panels share: a control as a
// full-width row, and a control's edit as one undo step.
#include <functional>
#include <memory>

#include "controls/layouts/LinearLayout.h"
#include "controls/parameters/ParameterControlBase.h"

namespace ostra {

class UndoRedoManager;

// Adds the control as a row of the layout's width and the default height.
template <typename C>
C* AddToolRow(LinearLayout& layout, std::unique_ptr<C> control)
{
    control->Resize(layout.Width(), ParameterControlBase::GetDefaultHeight(control->Dpi()));
    control->SetAnchor(AnchorTopAndSides);
    return layout.AddOwnedControl(std::move(control));
}

// Makes each edit of the control one undo step: opened when the edit starts,
// kept when it is committed and undone when it is cancelled. undo gives the
// manager the step goes to (null while there is none); begin opens the step
// on the edited object and is called only with a manager; dropUselessStep
// drops a committed step that changed nothing; afterEnd runs once the step is
// closed, committed or not.
void BindToolUndoStep(ParameterControlBase& control, std::function<UndoRedoManager*()> undo,
                      std::function<void(UndoRedoManager&)> begin, bool dropUselessStep = true,
                      std::function<void()> afterEnd = {});

} // namespace ostra
