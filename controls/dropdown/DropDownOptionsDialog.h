#pragma once
// The list of a drop-down offered as a modal dialog for touch input. This
// platform sends no touch input and the dialog carries no list: it reports
// the first item.
#include <string>
#include <vector>

#include "controls/dialogs/WindowDialog.h"

namespace ostra {

class DropDownOptionsDialog : public WindowDialog {
public:
    DropDownOptionsDialog(ControlWindow& win, const std::string& title, const std::vector<std::string>& items,
                          int idx);

    int SelectedIndex() const { return 0; }
};

} // namespace ostra
