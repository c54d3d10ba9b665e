// The full form's tool panel: the sections each kind adds, the look the kinds
// share, and the panel's place at the top right of the viewport.
#include <string>
#include <utility>

#include "controls/ToolPanel.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/parameters/ParameterControlBase.h"
#include "editors/instrument/envelopes/EnvelopeEditor.h"
#include "editors/instrument/envelopes/EnvelopeEditorTexts.h"

namespace ostra {

using T = EnvelopeEditorTexts;

// The panel exists only in the full form, so the section methods may be used only there. This call
// comes before the sections, and EndToolSections after them.
void EnvelopeEditor::BeginToolSections() { tools->BeginToolLayout(toolsSizeX); }

// The panel keeps both callbacks. The image name is moved into its callback, but the title is held
// by reference, so pass a string that outlives the panel, such as a static one.
void EnvelopeEditor::AddToolSection(int key, ToolSectionBuild build, std::string image, const LocalizedString& title)
{
    tools->AddSection(
        key, std::move(build), [image = std::move(image)](Color&) { return image; },
        [&title] { return title.Value(); });
}

void EnvelopeEditor::AddToggledToolSection(int key, ToolSectionBuild build, std::string image,
                                           std::function<bool()> on, const LocalizedString& title)
{
    // The state is asked whenever the image is requested, so the icon can follow it without
    // rebuilding the section. With the image "Snap" the result is "Snap" when on and "SnapOff"
    // when off.
    tools->AddSection(
        key, std::move(build),
        [image = std::move(image), on = std::move(on)](Color&) { return on() ? image : image + "Off"; },
        [&title] { return title.Value(); });
}

void EnvelopeEditor::AddShapeToolSection(int key, ToolSectionBuild build)
{
    AddToolSection(key, std::move(build), "Preset", T::ShapeTool);
}

void EnvelopeEditor::AddTimeToolSection(int key, ToolSectionBuild build)
{
    AddToolSection(key, std::move(build), "Clock", T::TimeTool);
}

void EnvelopeEditor::AddSnapToolSection(int key, ToolSectionBuild build, std::function<bool()> snapping)
{
    AddToggledToolSection(key, std::move(build), "Snap", std::move(snapping), T::SnapTool);
}

void EnvelopeEditor::AddDynamicsToolSection(int key, ToolSectionBuild build)
{
    // An empty function selects the standard curve editors; a kind with its own controls passes a
    // builder instead.
    if (!build)
        build = [this](LinearLayout& section) { CreateDynamicsCurveEditors(section); };
    AddToolSection(key, std::move(build), "Dynamics", T::DynamicsTool);
}

// The order matters: the layout is finished first, then the panel is placed by its resulting
// width. In an editor 1000 wide, a panel of 260 with a margin of 10 starts at x 730. Its height is
// limited once it has content.
void EnvelopeEditor::EndToolSections(std::initializer_list<int> collapsed)
{
    tools->EndToolLayout();
    tools->Move(Width() - tools->Width() - toolsMargin, toolsMargin + timelineSizeY, false);
    tools->FreezeAnchors();
    ResizeToolPanel();
    // The keys are those given when the sections were added.
    for (int key : collapsed)
        tools->SetSectionExpanded(key, false);
}

// Takes ownership of the raw pointer, so the caller must not delete it. The returned reference is
// valid as long as the section keeps the control. The row gets the section's full width before it
// is anchored to both sides.
ParameterControlBase& EnvelopeEditor::AddToolRow(LinearLayout& section, ParameterControlBase* control)
{
    control->Resize(section.Width(), ParameterControlBase::GetDefaultHeight(control->Dpi()));
    control->SetAnchor(AnchorTopAndSides);
    section.AddOwnedControl(std::unique_ptr<ParameterControlBase>(control));
    return *control;
}

} // namespace ostra
