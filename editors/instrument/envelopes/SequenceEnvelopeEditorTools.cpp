// The sequence editor's controls: the tool panel sections of the full form
// and the control column of the compact form. Controls that change the
// envelope are one undo step each; the view switches change nothing undone.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "controls/ToolPanel.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/parameters/ParameterButton.h"
#include "controls/parameters/ParameterCheckBox.h"
#include "controls/parameters/ParameterList.h"
#include "controls/parameters/ParameterSlider.h"
#include "editors/instrument/envelopes/EnvelopeEditorTexts.h"
#include "editors/instrument/envelopes/EnvelopeTimeControls.h"
#include "editors/instrument/envelopes/SequenceEnvelopeEditor.h"
#include "model/envelopes/CurveEnvelopePreset.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "model/parameters/ParameterInfo.h"
#include "platform/formatters/StringFormatters.h"
#include "platform/localization/Localization.h"

namespace ostra {

namespace {

// Upper end of the length slider and of the clamp in its change handler, so what the control shows
// and what the envelope is given stop at the same 256 frames.
constexpr int MaxLength = 256;

using T = EnvelopeEditorTexts;

// Copies the fixed name table into the string vector that a list's GetListItems callback returns.
std::vector<std::string> Names(std::span<const std::string> names) { return {names.begin(), names.end()}; }

} // namespace

// Used by both forms, which differ just in the anchor they pass. The callbacks read seqEnvelope
// each time they run, so the list follows a newly bound envelope without being rebuilt. Ownership
// leaves the unique_ptr at the end, and the caller has to place the returned control in a row or
// slot.
ParameterList* SequenceEnvelopeEditor::CreatePresetList(AnchorStyles anchor)
{
    auto list = std::make_unique<ParameterList>(Context(), ControlLabel(T::PresetLabel, PresetCompactLabel));
    list->SetBaseToolTip(T::PresetTooltip.Value());
    list->GetListItems = [](ParameterList*) { return Names(CurveEnvelopePreset::LocalizedDefaultPresetNames); };
    // The envelope stores its preset as a hash, so the row is found by comparing it with each
    // default preset's hash. No envelope or no match gives -1, which selects no row.
    list->GetValue = [this](ParameterList*) {
        if (!seqEnvelope)
            return -1;
        for (int i = 0; i < CurveEnvelopePreset::FamilyCount; i++)
            if (CurveEnvelopePreset::DefaultPresetNames[i].hash == seqEnvelope->Preset())
                return i;
        return -1;
    };
    // The index is checked before it reaches the preset table, because GetValue can itself produce
    // -1.
    list->ValueChanged = [this](ParameterList*, int index) {
        if (!seqEnvelope || index < 0 || index >= CurveEnvelopePreset::FamilyCount)
            return;
        // Only the shape changes: the current length, minimum and maximum are passed back in, so a
        // user's range survives a change of preset.
        seqEnvelope->SetFromPreset(CurveEnvelopePreset::DefaultPresetNames[index].hash, seqEnvelope->Length(),
                                   seqEnvelope->PresetMin(), seqEnvelope->PresetMax());
        BestFitZoom();
        // The selected frames were chosen on the values that have just been replaced, so the next
        // drag should not start from them.
        ClearSelection();
    };
    list->SetAnchor(anchor);
    BindTransactionEventHandlers(*list, false, true);
    return list.release();
}

namespace {

// A slider over the parameter's value range in the parameter's format.
ParameterSlider* MakeRangeSlider(const ControlContext& ctx, const std::string& caption, const std::string& tooltip,
                                 SequenceEnvelope* const& envelope)
{
    // The 0 to 1 range and the null formatter are placeholders until the callbacks below answer
    // for the bound envelope.
    auto* slider = new ParameterSlider(ctx, caption, 0.0f, 1.0f, nullptr);
    slider->SetBaseToolTip(tooltip);
    // The envelope arrives as a reference to the editor's pointer, and the lambdas capture that
    // reference, so they see whichever envelope is bound when they run. The pointer variable must
    // therefore outlive the slider; passing a temporary pointer would leave the callbacks
    // dangling.
    slider->GetMin = [&envelope](ParameterSlider*) { return envelope ? envelope->MinValue() : 0.0f; };
    slider->GetMax = [&envelope](ParameterSlider*) { return envelope ? envelope->MaxValue() : 1.0f; };
    slider->GetFormatter = [&envelope](ParameterSlider*) -> const StringFormatter* {
        return envelope && envelope->Parameter() ? envelope->Parameter()->Formatter() : nullptr;
    };
    // Moving one of these sliders applies the preset again, which would overwrite values drawn by
    // hand, so they are disabled once the envelope counts as custom.
    slider->EnabledEvent = [&envelope](ParameterControlBase*) { return envelope && !envelope->IsCustomPreset(); };
    return slider;
}

// A slider for whole numbers held as floats, shared by length and rate. The range is fixed at
// construction, unlike that of the preset sliders.
ParameterSlider* MakeWholeSlider(const ControlContext& ctx, const std::string& caption, const std::string& tooltip,
                                 float min, float max)
{
    auto* slider = new ParameterSlider(ctx, caption, min, max, &StringFormatters::FloatFormatter0);
    slider->SetBaseToolTip(tooltip);
    // Fractions are cut off and not rounded, so 3.9 gives 3. The change handlers truncate the same
    // way, which keeps the shown number equal to the stored one.
    slider->QuantizeValue = [](ParameterSlider*, float v) { return std::trunc(v); };
    return slider;
}

} // namespace

// Pairs with CreatePresetMaxSlider: each one changes its own end of the range and reads the other
// end from the envelope.
ParameterSlider* SequenceEnvelopeEditor::CreatePresetMinSlider(AnchorStyles anchor)
{
    // The member itself is passed, not a copy of its current value, since the slider's callbacks
    // keep a reference to it.
    ParameterSlider* slider = MakeRangeSlider(Context(), ControlLabel(T::PresetMinLabel, PresetMinCompactLabel),
                                              T::PresetMinTooltip.Value(), seqEnvelope);
    slider->GetValue = [this](ParameterSlider*) { return seqEnvelope ? seqEnvelope->PresetMin() : 0.0f; };
    // There is no separate setter for the minimum here: the same preset is applied again with the
    // same length and maximum, and v as the new minimum.
    slider->ValueChanged = [this](ParameterSlider*, float v) {
        if (seqEnvelope)
            seqEnvelope->SetFromPreset(seqEnvelope->Preset(), seqEnvelope->Length(), v, seqEnvelope->PresetMax());
    };
    slider->SetAnchor(anchor);
    BindTransactionEventHandlers(*slider, false, true);
    return slider;
}

ParameterSlider* SequenceEnvelopeEditor::CreatePresetMaxSlider(AnchorStyles anchor)
{
    ParameterSlider* slider = MakeRangeSlider(Context(), ControlLabel(T::PresetMaxLabel, PresetMaxCompactLabel),
                                              T::PresetMaxTooltip.Value(), seqEnvelope);
    slider->GetValue = [this](ParameterSlider*) { return seqEnvelope ? seqEnvelope->PresetMax() : 1.0f; };
    // Mirrors the minimum slider: preset, length and minimum are read back from the envelope, and
    // only the maximum is new.
    slider->ValueChanged = [this](ParameterSlider*, float v) {
        if (seqEnvelope)
            seqEnvelope->SetFromPreset(seqEnvelope->Preset(), seqEnvelope->Length(), seqEnvelope->PresetMin(), v);
    };
    slider->SetAnchor(anchor);
    BindTransactionEventHandlers(*slider, false, true);
    return slider;
}

// The length has a side effect the other sliders lack: the editor's selection bits have to follow
// the number of frames.
ParameterSlider* SequenceEnvelopeEditor::CreateLengthSlider(AnchorStyles anchor)
{
    ParameterSlider* slider =
        MakeWholeSlider(Context(), ControlLabel(LenLabel, LenCompactLabel), LenTooltip.Value(), 1.0f,
                        float(MaxLength));
    slider->GetValue = [this](ParameterSlider*) { return seqEnvelope ? float(seqEnvelope->Length()) : 1.0f; };
    slider->ValueChanged = [this](ParameterSlider*, float v) {
        if (!seqEnvelope)
            return;
        // Truncated first, then held to 1 to 256: 0.4 becomes 1 and 300.7 becomes 256. The lower
        // bound keeps at least one frame in the envelope.
        seqEnvelope->SetLength(std::clamp(int(std::trunc(v)), 1, MaxLength));
        // Has to follow SetLength, so that the selection is fitted to the new length and no bits
        // remain for frames that were cut off.
        ResizeSelectionArray();
    };
    // An envelope that does not allow resizing still shows its length, but the slider cannot be
    // moved.
    slider->EnabledEvent = [this](ParameterControlBase*) { return seqEnvelope && seqEnvelope->AllowResize(); };
    slider->SetAnchor(anchor);
    BindTransactionEventHandlers(*slider, false, true);
    lengthControl = slider;
    return slider;
}

// The limits come from the envelope's own constants, so a change there moves the slider's ends
// too. The handler only truncates to a whole rate.
ParameterSlider* SequenceEnvelopeEditor::CreateRateSlider(AnchorStyles anchor)
{
    ParameterSlider* slider = MakeWholeSlider(Context(), ControlLabel(RateLabel, RateCompactLabel),
                                              RateTooltip.Value(), float(SequenceEnvelope::MinAdvanceRate),
                                              float(SequenceEnvelope::MaxAdvanceRate));
    slider->GetValue = [this](ParameterSlider*) { return seqEnvelope ? float(seqEnvelope->AdvanceRate()) : 1.0f; };
    slider->ValueChanged = [this](ParameterSlider*, float v) {
        if (seqEnvelope)
            seqEnvelope->SetAdvanceRate(int(std::trunc(v)));
    };
    slider->SetAnchor(anchor);
    BindTransactionEventHandlers(*slider, false, true);
    rateControl = slider;
    return slider;
}

// Snapping belongs to the editor and not to the envelope, so this check writes a plain flag and
// has no transaction handlers bound.
ParameterCheckBox* SequenceEnvelopeEditor::CreateSnapYCheck(AnchorStyles anchor)
{
    auto* check = new ParameterCheckBox(Context(), ControlLabel(SnapYLabel, SnapYCompactLabel), false);
    check->GetChecked = [this](ParameterCheckBox*) { return snapY; };
    check->CheckedChanged = [this](ParameterCheckBox*, bool on) {
        snapY = on;
        // The snap section was registered with a callback that reads snapY, so the panel is
        // refreshed after the flag changes. The test covers an editor without a panel.
        if (Tools())
            Tools()->Refresh();
    };
    check->SetAnchor(anchor);
    // Like the bound controls, it stays put while a compact editor scrolls.
    check->SetApplyContainerScrollX(!Compact());
    check->SetApplyContainerScrollY(!Compact());
    return check;
}

// Passes the check's state on to the envelope. Nothing is stored here; the marker itself is the
// state.
void SequenceEnvelopeEditor::LoopCheck_CheckedChanged(bool checked)
{
    if (!seqEnvelope)
        return;
    if (checked)
        seqEnvelope->EnableLoopPoint();
    else
        seqEnvelope->ClearLoopPoint();
}

void SequenceEnvelopeEditor::ReleaseCheck_CheckedChanged(bool checked)
{
    if (!seqEnvelope)
        return;
    if (checked)
        seqEnvelope->EnableReleasePoint();
    else
        seqEnvelope->ClearReleasePoint();
}

// Four rows fill the embedded editor's height from its top.
void SequenceEnvelopeEditor::BuildCompactControls()
{
    // Rows count from 0. The preset list takes the whole of row 0, and rows 1 to 3 hold a left and
    // a right control each.
    PlaceCompactControl(CreatePresetList(AnchorTopRight), 0, CompactSlot::Across);
    PlaceCompactControl(CreatePresetMinSlider(AnchorTopRight), 1, CompactSlot::Left);
    PlaceCompactControl(CreatePresetMaxSlider(AnchorTopRight), 1, CompactSlot::Right);
    PlaceCompactControl(CreateLengthSlider(AnchorTopRight), 2, CompactSlot::Left);
    PlaceCompactControl(CreateSnapYCheck(AnchorTopRight), 2, CompactSlot::Right);
    PlaceCompactControl(CreateRateSlider(AnchorTopRight), 3, CompactSlot::Left);
    PlaceCompactControl(CreateEditButton(AnchorTopRight), 3, CompactSlot::Right);
}

// Sections are added between the begin and end calls, and the settings are loaded last, when there
// are sections for them to apply to. Each builder is a callback that captures the editor.
void SequenceEnvelopeEditor::BuildToolSections()
{
    BeginToolSections();
    AddShapeToolSection(ShapeSection, [this](LinearLayout& l) { BuildShapeSection(l); });
    // The last argument lets the panel ask whether snapping is on at any moment, instead of
    // keeping its own copy.
    AddSnapToolSection(SnapSection, [this](LinearLayout& l) { BuildSnapSection(l); }, [this] { return snapY; });
    AddTimeToolSection(TimeSection, [this](LinearLayout& l) { BuildTimeSection(l); });
    AddToolSection(PaintSection, [this](LinearLayout& l) { BuildPaintSection(l); }, "Paint", T::EditTool);
    AddDynamicsToolSection(DynamicsSection);
    AddToolSection(DisplaySection, [this](LinearLayout& l) { BuildDisplaySection(l); }, "Sliders", T::ViewTool);
    EndToolSections({DynamicsSection});
    LoadSettings();
}

void SequenceEnvelopeEditor::BuildShapeSection(LinearLayout& layout)
{
    AddToolRow(layout, CreatePresetList(AnchorTopAndSides));
    AddToolRow(layout, CreateLengthSlider(AnchorTopAndSides));
    AddToolRow(layout, CreatePresetMinSlider(AnchorTopAndSides));
    AddToolRow(layout, CreatePresetMaxSlider(AnchorTopAndSides));
}

void SequenceEnvelopeEditor::BuildSnapSection(LinearLayout& layout)
{
    AddToolRow(layout, CreateSnapYCheck(AnchorTopAndSides));
}

// The loop and release checks get their handlers from the editor, so both end in the two
// CheckedChanged methods above.
void SequenceEnvelopeEditor::BuildTimeSection(LinearLayout& layout)
{
    AddToolRow(layout, CreateEnvelopeModeList(*this, seqEnvelope));
    AddToolRow(layout, CreateRateSlider(AnchorTopAndSides));
    AddToolRow(layout, CreateLoopPointCheck(*this, seqEnvelope, [this](bool on) { LoopCheck_CheckedChanged(on); }));
    AddToolRow(layout,
               CreateReleasePointCheck(*this, seqEnvelope, [this](bool on) { ReleaseCheck_CheckedChanged(on); }));
}

void SequenceEnvelopeEditor::BuildPaintSection(LinearLayout& layout)
{
    auto* mode = new ParameterList(Context(), ScaleModeLabel.Value());
    mode->SetBaseToolTip(ScaleModeTooltip.Value());
    mode->GetListItems = [](ParameterList*) {
        return Localization::ToStringArray(SequenceValueScalingMode::LocalizedNames, SequenceValueScalingMode::Count);
    };
    // The mode's value doubles as the list index: 0 is Absolute and 1 is Relative, in the order of
    // LocalizedNames.
    mode->GetValue = [this](ParameterList*) { return int(scaleMode); };
    mode->ValueChanged = [this](ParameterList*, int index) {
        // The clamp turns an index of -1 into Absolute. The mode takes effect at the next
        // ChangeValue call and touches no values by itself.
        scaleMode = std::clamp(index, 0, SequenceValueScalingMode::Count - 1);
    };
    AddToolRow(layout, mode);
}

void SequenceEnvelopeEditor::BuildDisplaySection(LinearLayout& layout)
{
    auto* seconds = new ParameterCheckBox(Context(), DisplaySecondsLabel.Value(), false);
    seconds->SetBaseToolTip(DisplaySecondsTooltip.Value());
    seconds->GetChecked = [this](ParameterCheckBox*) { return displaySeconds; };
    // Goes through the setter, which RebuildToolPanelControls also uses to turn the display off.
    seconds->CheckedChanged = [this](ParameterCheckBox*, bool on) { SetDisplaySeconds(on); };
    AddToolRow(layout, seconds);
}

// A parameter without time control has no rate, markers or seconds to show.
void SequenceEnvelopeEditor::RebuildToolPanelControls()
{
    ToolPanel* tools = Tools();
    if (!tools || !seqEnvelope)
        return;
    const bool timeControl = !seqEnvelope->NoTimeControl();
    tools->SetSectionVisible(TimeSection, timeControl);
    tools->SetSectionVisible(DisplaySection, timeControl);
    // The section is rebuilt before its visibility is decided, since that depends on whether the
    // rebuild left it empty.
    tools->RebuildSection(DynamicsSection);
    tools->SetSectionVisibleIfNotEmpty(DynamicsSection);
    // The check that turns seconds off sits in the display section hidden above, so the display
    // must be reset here or it would stay on with no way to change it.
    if (!timeControl)
        SetDisplaySeconds(false);
    // Comes last, because the height depends on which sections ended up visible.
    ResizeToolPanel();
}

} // namespace ostra
