/*
 * Builds the dialog around one scroll container and its property page, and fits the height to that
 * page only when shown. Subclasses and owners fill the page between construction and showing.
 * Accept runs the registered validators before closing.
 */
#include "controls/dialogs/PropertyDialog.h"

#include <algorithm>

#include "controls/ScrollContainer.h"
#include "controls/forms/PropertyPage.h"
#include "render/DpiScaling.h"

namespace ostra {

PropertyDialog::PropertyDialog(ControlWindow& win, const std::string& title, DialogFlags flags, int width)
    : WindowDialog(win, title, flags)
{
    const int w = std::max(1, Dpi().ScaleForWindow(float(width)));
    // The width must be set before InitControls, which lays out from it; the equal height is
    // provisional until SetFinalSize.
    Resize(w, w);
    InitControls();
}

PropertyDialog::~PropertyDialog() = default;

void PropertyDialog::InitControls()
{
    // The base comes first because the page host is placed below the header it creates.
    WindowDialog::InitControls();
    auto host = std::make_unique<ScrollContainer>(Context());
    host->SetClipRegionEnabled(false);
    host->SetClearFocusOnScroll(true);
    host->Move(margin, margin + headerContainer->Bottom(), width - 2 * margin, 100);
    propertyContainer = AddOwnedControl(std::move(host));
    propertyPage = std::make_unique<PropertyPage>(propertyContainer, propertyContainer->Width());
    propertyPage->PropertyWantsClose.Subscribe([this](PropertyPage*, int) { Close(DialogResult::OK); });
}

int PropertyDialog::AddValidateProperties(Validator handler)
{
    validateProperties.emplace_back(nextValidateToken, std::move(handler));
    // Tokens count up from 1 and are not reused, so a stale one removes nothing.
    return nextValidateToken++;
}

void PropertyDialog::RemoveValidateProperties(int token)
{
    std::erase_if(validateProperties, [token](const auto& entry) { return entry.first == token; });
}

void PropertyDialog::ButtonAccept_Click(Control*)
{
    bool valid = true;
    for (const auto& entry : validateProperties)
        valid = entry.second(*propertyPage);
    if (valid)
        Close(DialogResult::OK);
}

void PropertyDialog::SetFinalSize()
{
    // The container is sized first, since the dialog's height derives from its bottom edge.
    propertyContainer->Resize(propertyContainer->Width(), std::max(1, propertyPage->LayoutHeight()));
    Resize(width, std::max(1, propertyContainer->Bottom() + bottomButtonsSize));
}

void PropertyDialog::OnShowDialog()
{
    SetFinalSize();
    WindowDialog::OnShowDialog();
}

} // namespace ostra
