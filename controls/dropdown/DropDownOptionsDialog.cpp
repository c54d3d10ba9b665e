/*
 * Passes the title and default dialog flags to the window base; the items and index are not kept.
 */
#include "controls/dropdown/DropDownOptionsDialog.h"

#include "controls/dialogs/DialogFlags.h"

namespace ostra {

DropDownOptionsDialog::DropDownOptionsDialog(ControlWindow& win, const std::string& title,
                                             const std::vector<std::string>&, int)
    : WindowDialog(win, title, DialogDefault)
{
}

} // namespace ostra
