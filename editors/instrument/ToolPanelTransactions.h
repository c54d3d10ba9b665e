#pragma once
// The glue the instrument editors' tool panels share: a control as a
// full-width row.
#include <memory>

#include "controls/layouts/LinearLayout.h"
#include "controls/parameters/ParameterControlBase.h"

namespace ostra {

// Adds the control as a row of the layout's width and the default height.
template <typename C>
C* AddToolRow(LinearLayout& layout, std::unique_ptr<C> control)
{
    control->Resize(layout.Width(), ParameterControlBase::GetDefaultHeight(control->Dpi()));
    control->SetAnchor(AnchorTopAndSides);
    return layout.AddOwnedControl(std::move(control));
}

} // namespace ostra
