/*
 * Makes tool panel rows that hold no editor state of their own: the callbacks passed in are
 * wrapped to drop the control argument, and the layout then takes over the finished control.
 */
#include "editors/frame/ToolPanelControls.h"

#include <memory>

#include "controls/layouts/LinearLayout.h"
#include "controls/parameters/ParameterCheckBox.h"
#include "controls/parameters/ParameterControlBase.h"
#include "controls/parameters/ParameterList.h"
#include "render/DpiScaling.h"

namespace ostra {

ParameterCheckBox* AddToolSwitch(const ControlContext& ctx, LinearLayout& layout, const LocalizedString& label,
                                 const LocalizedString& tooltip, std::function<bool()> read,
                                 std::function<void(bool)> write)
{
    auto check = std::make_unique<ParameterCheckBox>(ctx, label.Value(), false);
    check->SetBaseToolTip(tooltip.Value());
    // The callbacks move into the control and outlive this call, so whatever they capture by
    // reference or pointer must live as long as they can be called.
    check->GetChecked = [read = std::move(read)](ParameterCheckBox*) { return read(); };
    check->CheckedChanged = [write = std::move(write)](ParameterCheckBox*, bool on) { write(on); };
    // The width is the layout's at this moment; the anchor to both sides lets the row follow later
    // changes. ctx.Dpi is dereferenced, so it must be set.
    check->Resize(layout.Width(), ParameterControlBase::GetDefaultHeight(*ctx.Dpi));
    check->SetAnchor(AnchorTopAndSides);
    // The layout owns the control; the returned pointer is only for further setup and access.
    return layout.AddOwnedControl(std::move(check));
}

ParameterList* AddToolList(const ControlContext& ctx, LinearLayout& layout, const LocalizedString& label,
                           const LocalizedString& tooltip, std::function<std::vector<std::string>()> items,
                           std::function<int()> read, std::function<void(int)> write)
{
    auto list = std::make_unique<ParameterList>(ctx, label.Value());
    list->SetBaseToolTip(tooltip.Value());
    list->GetListItems = [items = std::move(items)](ParameterList*) { return items(); };
    // The value read and written is an index, so the order of the items must agree with what both
    // callbacks make of it.
    list->GetValue = [read = std::move(read)](ParameterList*) { return read(); };
    list->ValueChanged = [write = std::move(write)](ParameterList*, int index) { write(index); };
    list->Resize(layout.Width(), ParameterControlBase::GetDefaultHeight(*ctx.Dpi));
    list->SetAnchor(AnchorTopAndSides);
    return layout.AddOwnedControl(std::move(list));
}

} // namespace ostra
