#pragma once
// The list of a drop-down offered as a modal dialog for touch input. This
// platform sends no touch input and the dialog carries no list: it reports
// the first item.
#include <string>
#include <vector>

#include "controls/dialogs/Dialog.h"

namespace ostra {

class DropDownOptionsDialog : public Dialog {
public:
    DropDownOptionsDialog(ControlWindow& win, const std::string& title, const std::vector<std::string>& items,
                          int idx);

    const std::string& Title() const { return title; }
    int SelectedIndex() const { return 0; }

private:
    std::string title;
};

} // namespace ostra
