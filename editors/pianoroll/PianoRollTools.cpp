// The tool panel at the top right of the grid: snapping, the creation mode
// and the view options. The controls read the editor when drawn, so a
// change made elsewhere needs no copy into them.
#include <memory>

#include "controls/ToolPanel.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/parameters/ParameterButton.h"
#include "controls/parameters/ParameterCheckBox.h"
#include "controls/parameters/ParameterControlBase.h"
#include "controls/parameters/ParameterList.h"
#include "editors/frame/SnapPreset.h"
#include "editors/frame/ToolPanelControls.h"
#include "editors/pianoroll/NoteCreationMode.h"
#include "editors/pianoroll/PianoRoll.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "render/DpiScaling.h"

namespace ostra {

// Here, beside the list that shows them, so that the table is linked in.
const LocalizedTexts NoteCreationMode::Texts{
    "NoteCreationMode", {{"LocalizedNames_0", &LocalizedNames[0]}, {"LocalizedNames_1", &LocalizedNames[1]}}};

namespace {

// Ids handed to AddSection, numbered in the order in which BuildToolPanel adds the sections.
enum ToolSection { SnapSection = 0, EditSection = 1, ParamSection = 2, ViewSection = 3 };

} // namespace

// Creates the panel and its four sections. Each section gets a callback that fills its layout, one
// that names its icon and one that returns its title. The sections have to be added between
// BeginToolLayout and EndToolLayout.
void PianoRoll::BuildToolPanel()
{
    auto owned = std::make_unique<ToolPanel>(Context(), true);
    // The plain pointer is kept for ResizeToolPanel, because ownership passes to the editor in the
    // last step and the local unique_ptr is empty after that.
    tools = owned.get();
    tools->SetAnchor(AnchorTopRight);
    // The panel stays in its corner while the notes scroll beneath it.
    tools->SetApplyContainerScrollX(false);
    tools->SetApplyContainerScrollY(false);
    tools->BeginToolLayout(Dpi().ScaleForWindow(260));
    // The icon reads SnapOff only when grid snapping and parameter value snapping are both off;
    // either one alone shows Snap.
    tools->AddSection(
        SnapSection, [this](LinearLayout& layout) { BuildSnapTools(layout); },
        [this](Color&) { return std::string(snapTickEnabled || snapParamValuesEnabled ? "Snap" : "SnapOff"); },
        [] { return SnapTool.Value(); });
    tools->AddSection(
        EditSection, [this](LinearLayout& layout) { BuildEditTools(layout); },
        [](Color&) { return std::string("Pencil"); }, [] { return EditTool.Value(); });
    tools->AddSection(
        ParamSection, [this](LinearLayout& layout) { BuildParamTools(layout); },
        [](Color&) { return std::string("NoteParams"); }, [] { return ParamTool.Value(); });
    tools->AddSection(
        ViewSection, [this](LinearLayout& layout) { BuildViewTools(layout); },
        [](Color&) { return std::string("Sliders"); }, [] { return ViewTool.Value(); });
    tools->EndToolLayout();
    AddOwnedControl(std::move(owned));
}

// Places the panel inside the top right corner of the viewport and limits its height to what the
// viewport can show. It relies on the viewport already having its new position and size.
void PianoRoll::ResizeToolPanel()
{
    // Nothing is placed until the panel exists and its contents have a height.
    if (!tools || tools->VirtualSizeY() <= 0)
        return;
    // With an editor 1000 wide, a panel 260 wide and a margin of 10, the left edge lands at 730.
    tools->Move(Width() - tools->Width() - toolPanelMargin, viewport->Top() + toolPanelMargin, false);
    // A viewport shorter than the two margins would give zero or a negative height, so the limit
    // never drops below 1. A height of 15 with margins of 10 gives -5, which becomes 1.
    tools->SetMaximumHeight(std::max(viewport->Height() - 2 * toolPanelMargin, 1));
}

void PianoRoll::BuildSnapTools(LinearLayout& layout)
{
    AddToolSwitch(Context(), layout, SnapToggleGridXLabel, SnapToggleGridXTooltip, [this] { return snapTickEnabled; },
                  [this](bool on) {
                      // This writes the field directly, so the editor has to be marked dirty by
                      // hand; the same holds for the two controls below.
                      snapTickEnabled = on;
                      MarkDirty();
                  });
    AddToolSwitch(Context(), layout, SnapToggleParamYLabel, SnapToggleParamYTooltip,
                  [this] { return snapParamValuesEnabled; },
                  [this](bool on) {
                      snapParamValuesEnabled = on;
                      MarkDirty();
                  });
    AddToolList(Context(), layout, SnapGridLabel, SnapGridTooltip,
                [] { return LocalizedItems(SnapPreset::LocalizedNames); }, [this] { return snapPreset; },
                [this](int index) {
                    // Goes through the setter for its clamp, so an index outside the presets
                    // cannot be stored.
                    SetSnapPresetIndex(index);
                    MarkDirty();
                });
}

void PianoRoll::BuildEditTools(LinearLayout& layout)
{
    // The list index is itself the creation mode, so the order of the localized names has to match
    // the mode numbers.
    AddToolList(Context(), layout, NoteCreateModeLabel, NoteCreateModeTooltip,
                [] { return LocalizedItems(NoteCreationMode::LocalizedNames); },
                [this] { return noteCreateMode; }, [this](int index) { SetNoteCreateMode(index); });
}

void PianoRoll::BuildViewTools(LinearLayout& layout)
{
    AddToolSwitch(Context(), layout, FollowModeLabel, FollowModeTooltip, [this] { return followMode; },
                  [this](bool on) { followMode = on; });
    // Built by hand since it opens a menu instead of holding a value; its text is asked from the
    // editor through GetValueString.
    auto button = std::make_unique<ParameterButton>(Context(), GhostNoteLabel.Value());
    button->SetBaseToolTip(GhostNoteTooltip.Value());
    button->SetDarkBackground(true);
    button->GetValueString = [this](ParameterButton*) { return GhostNotesButtonValueText(); };
    button->ButtonClicked.push_back([this](ParameterButton*) { ShowGhostNotesMenu(); });
    // The width is taken from the layout as it is now, and the anchor to both sides lets the
    // button follow later changes.
    button->Resize(layout.Width(), ParameterControlBase::GetDefaultHeight(Dpi()));
    button->SetAnchor(AnchorTopAndSides);
    layout.AddOwnedControl(std::move(button));
}

void PianoRoll::BuildParamTools(LinearLayout& layout)
{
    // Captured by value in the callbacks below, which run long after this local is gone.
    auto offersParameters = [this] { return track && !noteParamsList.empty(); };
    // Without a track or parameters the switch shows off and is disabled, but showNoteParams keeps
    // its value, so the choice shows again once a track with parameters is open.
    AddToolSwitch(Context(), layout, ShowNoteParamsLabel, ShowNoteParamsTooltip,
                  [this, offersParameters] { return showNoteParams && offersParameters(); },
                  [this](bool on) { ShowNoteParameterEditor(on); })
        ->EnabledEvent = [offersParameters](ParameterControlBase*) { return offersParameters(); };
    AddToolList(Context(), layout, NoteParamsListLabel, NoteParamsListTooltip, [this] { return noteParamStrings; },
                [this] { return GetNoteParameterIndex(); }, [this](int index) { SetNoteParameterIndex(index); });
    // The list position is passed on as the value type, 0 for fixed, 1 for curve and 2 for smooth
    // curve, so the order of the strings matters. Where no curve can be edited the selection is
    // -1, which matches no entry.
    AddToolList(
        Context(), layout, NoteParamValueTypeLabel, NoteParamValueTypeTooltip,
        [] { return std::vector<std::string>{ValueTypeFixed.Value(), ValueTypeCurve.Value(), ValueTypeCurveSmooth.Value()}; },
        [this] { return CanEditPerNoteParameterCurve(false, false, false) ? GetNoteParameterValueType() : -1; },
        [this](int type) { SetNoteParameterValueType(type); })
        ->EnabledEvent = [this](ParameterControlBase*) { return CanEditPerNoteParameterCurve(false, false, false); };
    // The shown state and the enabled state differ only in the first argument of the same test.
    // The click handler ignores the value it is given and flips paramCurveEditMode itself.
    AddToolSwitch(Context(), layout, NoteParamEditCurveLabel, NoteParamEditCurveTooltip,
                  [this] { return CanEditPerNoteParameterCurve(true, true, true); },
                  [this](bool) { SetParamCurveEditMode(!paramCurveEditMode); })
        ->EnabledEvent = [this](ParameterControlBase*) { return CanEditPerNoteParameterCurve(false, true, true); };
}

} // namespace ostra
