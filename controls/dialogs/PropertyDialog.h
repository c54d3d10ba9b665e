#pragma once
// A window dialog holding one property page below its title bar; it takes
// the page's height when shown. The base of the export dialogs, the
// progress dialog and the small input dialogs.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/dialogs/WindowDialog.h"
#include "controls/forms/PropertyPage.h"

namespace ostra {

class ScrollContainer;

class PropertyDialog : public WindowDialog {
public:
    using Validator = std::function<bool(PropertyPage&)>;

    PropertyDialog(ControlWindow& win, const std::string& title, DialogFlags flags, int width);
    ~PropertyDialog() override;

    PropertyPage& Properties() { return *propertyPage; }
    ScrollContainer& PropertyContainer() { return *propertyContainer; }

    // Asked only when the Accept button is clicked; the last handler's
    // answer counts, and false keeps the dialog open.
    int AddValidateProperties(Validator handler);
    void RemoveValidateProperties(int token);

    void InitControls() override;
    void OnShowDialog() override;
    void SetFinalSize();

protected:
    void ButtonAccept_Click(Control* sender) override;

private:
    std::vector<std::pair<int, Validator>> validateProperties;
    int nextValidateToken = 1;
    ScrollContainer* propertyContainer = nullptr;
    std::unique_ptr<PropertyPage> propertyPage;
};

} // namespace ostra
