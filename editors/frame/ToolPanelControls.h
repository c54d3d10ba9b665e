#pragma once
// The switches and lists of an editor's tool panel, one row of the layout's
// width each. They read the editor when drawn and write it when changed, so
// a change made elsewhere needs no copy into them.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/localization/LocalizedString.h"

namespace ostra {

class LinearLayout;
class ParameterCheckBox;
class ParameterList;
struct ControlContext;

ParameterCheckBox* AddToolSwitch(const ControlContext& ctx, LinearLayout& layout, const LocalizedString& label,
                                 const LocalizedString& tooltip, std::function<bool()> read,
                                 std::function<void(bool)> write);
ParameterList* AddToolList(const ControlContext& ctx, LinearLayout& layout, const LocalizedString& label,
                           const LocalizedString& tooltip, std::function<std::vector<std::string>()> items,
                           std::function<int()> read, std::function<void(int)> write);

// A list's items from a table of localized names, in the current language.
template <size_t N>
std::vector<std::string> LocalizedItems(const LocalizedString (&names)[N])
{
    std::vector<std::string> items;
    for (const LocalizedString& name : names)
        items.push_back(name.Value());
    return items;
}

} // namespace ostra
