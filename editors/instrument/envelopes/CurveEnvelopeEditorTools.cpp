// The curve editor's controls: the tool panel sections of the full form and
// the control column of the compact form. Controls that change the envelope
// are one undo step each; the snap switches only change the editor.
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
#include "editors/instrument/envelopes/CurveEnvelopeEditor.h"
#include "editors/instrument/envelopes/CurveEnvelopeEditorTexts.h"
#include "editors/instrument/envelopes/EnvelopeEditorTexts.h"
#include "editors/instrument/envelopes/EnvelopePaintShape.h"
#include "editors/instrument/envelopes/EnvelopeTimeControls.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/CurveEnvelopePreset.h"
#include "model/envelopes/EnvelopeUnits.h"
#include "model/parameters/ParameterInfo.h"
#include "model/song/QuarterNoteFractions.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

namespace {

using T = EnvelopeEditorTexts;
using C = CurveEnvelopeEditorTexts;

// Units offered: quarter notes and seconds; phase is set elsewhere.
constexpr int OfferedUnits = 2;
// These limits are given to the sliders as their ranges: 0.001 to 8 seconds for the duration and 0
// to 2 seconds for the delay. The change handlers pass the value on without clamping it again.
constexpr float MinDurationSeconds = 0.001f;
constexpr float MaxDurationSeconds = 8.0f;
constexpr float MaxDelaySeconds = 2.0f;

// Copies the first count names into a vector of strings, for the lists' GetListItems callbacks.
// The count must not exceed the number of names. It may be smaller: OfferedUnits cuts the unit
// list down to its first two names.
template <typename Names>
std::vector<std::string> Texts(const Names& names, size_t count)
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < count; ++i) {
        // Decided at compile time for the element type: localized strings are read through
        // Value(), others are added directly. The branch not taken is not instantiated, so it need
        // not compile for that type.
        if constexpr (requires { names[i].Value(); })
            texts.push_back(names[i].Value());
        else
            texts.push_back(names[i]);
    }
    return texts;
}

} // namespace

// Evaluated anew at each call, so a control that asks it follows a change of envelope.
bool CurveEnvelopeEditor::MarkersAllowed() const { return EnvelopeMarkersAllowed(curveEnvelope); }

// The callbacks read curveEnvelope whenever they run instead of capturing the envelope itself, so
// the control keeps working after StartEditEnvelope sets another one. Each of them must therefore
// cope with null. The caller places the returned control with AddToolRow or PlaceCompactControl.
ParameterList* CurveEnvelopeEditor::CreatePresetList(AnchorStyles anchor)
{
    auto* list = new ParameterList(Context(), ControlLabel(T::PresetLabel, C::PresetCompactLabel));
    list->SetBaseToolTip(T::PresetTooltip.Value());
    list->GetListItems = [this](ParameterList*) {
        const int family = curveEnvelope ? curveEnvelope->PresetFamily() : 0;
        const auto& names = CurveEnvelopePreset::GetLocalizedNamesForFamily(family);
        return Texts(names, names.size());
    };
    // The index is looked up in the envelope's own preset family, the same one GetListItems shows,
    // so it refers to a row of that list. Without an envelope it is -1.
    list->GetValue = [this](ParameterList*) {
        return curveEnvelope ? int(CurveEnvelopePreset::GetFamilyIndexForName(curveEnvelope->Preset(),
                                                                               curveEnvelope->PresetFamily()))
                             : -1;
    };
    list->ValueChanged = [this](ParameterList*, int index) {
        if (!curveEnvelope)
            return;
        // The rows show localized names, while SetFromPreset takes the preset's own name, so the
        // row index is turned back into that name. An index outside the family, such as -1,
        // changes nothing.
        const auto presets = CurveEnvelopePreset::GetPresetNamesForFamily(curveEnvelope->PresetFamily());
        if (index < 0 || index >= int(presets.size()))
            return;
        // The current minimum and maximum are passed along, so picking another preset keeps the
        // chosen range.
        curveEnvelope->SetFromPreset(presets[size_t(index)], curveEnvelope->PresetMin(), curveEnvelope->PresetMax());
    };
    list->SetAnchor(anchor);
    // The last argument is true for the controls here that change the envelope and false for the
    // paint controls, which only change the viewport.
    BindTransactionEventHandlers(*list, false, true);
    return list;
}

// Builds a slider whose range and format follow the edited envelope. The callbacks are asked for
// them, so another envelope needs no new slider; without one they give 0 to 1, the same range as
// the constructor gets. The caller still has to add GetValue and ValueChanged and bind the
// transaction handlers.
ParameterSlider* CurveEnvelopeEditor::CreateValueRangeSlider(const std::string& caption, const std::string& tooltip)
{
    auto* slider = new ParameterSlider(Context(), caption, 0.0f, 1.0f, &StringFormatters::FloatFormatterAuto);
    slider->SetBaseToolTip(tooltip);
    slider->GetMin = [this](ParameterSlider*) { return curveEnvelope ? curveEnvelope->MinValue() : 0.0f; };
    slider->GetMax = [this](ParameterSlider*) { return curveEnvelope ? curveEnvelope->MaxValue() : 1.0f; };
    slider->GetFormatter = [this](ParameterSlider*) -> const StringFormatter* {
        // The envelope, its parameter and the parameter's formatter can each be null; in all three
        // cases the automatic float format is used.
        const StringFormatter* own =
            curveEnvelope && curveEnvelope->Parameter() ? curveEnvelope->Parameter()->Formatter() : nullptr;
        return own ? own : &StringFormatters::FloatFormatterAuto;
    };
    return slider;
}

ParameterSlider* CurveEnvelopeEditor::CreatePresetMinSlider(AnchorStyles anchor)
{
    ParameterSlider* slider = CreateValueRangeSlider(ControlLabel(T::PresetMinLabel, C::PresetMinCompactLabel),
                                                     T::PresetMinTooltip.Value());
    slider->GetValue = [this](ParameterSlider*) { return curveEnvelope ? curveEnvelope->PresetMin() : 0.0f; };
    // Moving the minimum applies the whole preset again with the maximum left as it is. With a
    // range of 0.2 to 0.8, a move to 0.3 calls SetFromPreset with 0.3 and 0.8.
    slider->ValueChanged = [this](ParameterSlider*, float v) {
        if (curveEnvelope)
            curveEnvelope->SetFromPreset(curveEnvelope->Preset(), v, curveEnvelope->PresetMax());
    };
    // The slider works by applying the named preset again, which does not suit a custom curve, so
    // it is disabled for one.
    slider->EnabledEvent = [this](ParameterControlBase*) { return curveEnvelope && !curveEnvelope->IsCustomPreset(); };
    slider->SetAnchor(anchor);
    BindTransactionEventHandlers(*slider, false, true);
    return slider;
}

ParameterSlider* CurveEnvelopeEditor::CreatePresetMaxSlider(AnchorStyles anchor)
{
    ParameterSlider* slider = CreateValueRangeSlider(ControlLabel(T::PresetMaxLabel, C::PresetMaxCompactLabel),
                                                     T::PresetMaxTooltip.Value());
    slider->GetValue = [this](ParameterSlider*) { return curveEnvelope ? curveEnvelope->PresetMax() : 1.0f; };
    // The counterpart of the minimum slider: here the minimum is passed back unchanged and v
    // becomes the maximum. From 0.2 to 0.8, a move to 0.9 passes 0.2 and 0.9.
    slider->ValueChanged = [this](ParameterSlider*, float v) {
        if (curveEnvelope)
            curveEnvelope->SetFromPreset(curveEnvelope->Preset(), curveEnvelope->PresetMin(), v);
    };
    slider->EnabledEvent = [this](ParameterControlBase*) { return curveEnvelope && !curveEnvelope->IsCustomPreset(); };
    slider->SetAnchor(anchor);
    BindTransactionEventHandlers(*slider, false, true);
    return slider;
}

ParameterCheckBox* CurveEnvelopeEditor::CreateInterpolateCheck(AnchorStyles anchor)
{
    auto* check = new ParameterCheckBox(Context(), ControlLabel(C::InterpLabel, C::InterpCompactLabel), false);
    check->SetBaseToolTip(C::InterpTooltip.Value());
    check->GetChecked = [this](ParameterCheckBox*) { return curveEnvelope && curveEnvelope->GetCurve().SmoothStep(); };
    check->CheckedChanged = [this](ParameterCheckBox*, bool on) {
        if (!curveEnvelope)
            return;
        // The smoothing is set on the curve directly and not through a preset, so the envelope has
        // to be marked custom afterwards. Without that it would still carry the name of a preset
        // it no longer matches.
        curveEnvelope->GetCurve().SetSmoothStep(on);
        curveEnvelope->MarkCustomPreset();
    };
    check->SetAnchor(anchor);
    BindTransactionEventHandlers(*check, false, true);
    return check;
}

ParameterSlider* CurveEnvelopeEditor::CreateGridSlider(AnchorStyles anchor)
{
    auto* slider = new ParameterSlider(Context(), ControlLabel(C::GridXLabel, C::GridCompactLabel),
                                       float(CurveEnvelope::MinGridX), float(CurveEnvelope::MaxGridX),
                                       &StringFormatters::FloatFormatter0);
    slider->SetBaseToolTip(C::GridXTooltip.Value());
    // Drops the fraction so that the slider moves in whole divisions: 8.7 becomes 8.
    // GridSlider_ValueChanged truncates and clamps for itself, so it does not depend on this step.
    slider->QuantizeValue = [](ParameterSlider*, float v) { return std::trunc(v); };
    // The 8 is only displayed while there is no envelope; the handler then returns without storing
    // anything.
    slider->GetValue = [this](ParameterSlider*) { return curveEnvelope ? float(curveEnvelope->GridX()) : 8.0f; };
    slider->ValueChanged = [this](ParameterSlider*, float v) { GridSlider_ValueChanged(v); };
    slider->SetAnchor(anchor);
    BindTransactionEventHandlers(*slider, false, true);
    return slider;
}

// The snap switches are view options: no undo step, and like the bound
// controls they stay put while a compact editor scrolls.
ParameterCheckBox* CurveEnvelopeEditor::CreateSnapCheck(AnchorStyles anchor, const std::string& caption,
                                                        const std::string& tooltip, SnapGetter get, SnapSetter set)
{
    // The getter and setter are member pointers, so one function builds the switch for either
    // axis. The viewport is fetched through CurveEditor() at each call, and no envelope is needed
    // to read or change the snapping.
    auto* check = new ParameterCheckBox(Context(), caption, false);
    check->SetBaseToolTip(tooltip);
    // This control does not go through BindTransactionEventHandlers, so its scrolling is set here:
    // it follows the container in the full form and not in the compact one.
    check->SetApplyContainerScrollX(!Compact());
    check->SetApplyContainerScrollY(!Compact());
    check->GetChecked = [this, get](ParameterCheckBox*) { return (CurveEditor().*get)(); };
    check->CheckedChanged = [this, set](ParameterCheckBox*, bool on) {
        (CurveEditor().*set)(on);
        // The snap section takes its state from these switches, so the panel is refreshed after a
        // change. Tools() may be null, hence the test.
        if (Tools())
            Tools()->Refresh();
    };
    check->SetAnchor(anchor);
    return check;
}

ParameterCheckBox* CurveEnvelopeEditor::CreateSnapXCheck(AnchorStyles anchor)
{
    return CreateSnapCheck(anchor, ControlLabel(C::SnapXLabel, C::SnapXCompactLabel), C::SnapXTooltip.Value(),
                           &CurveViewport::EnableSnapX, &CurveViewport::SetEnableSnapX);
}

ParameterCheckBox* CurveEnvelopeEditor::CreateSnapYCheck(AnchorStyles anchor)
{
    return CreateSnapCheck(anchor, ControlLabel(C::SnapYLabel, C::SnapYCompactLabel), C::SnapYTooltip.Value(),
                           &CurveViewport::EnableSnapY, &CurveViewport::SetEnableSnapY);
}

void CurveEnvelopeEditor::BuildCompactControls()
{
    // The number is the row, counted from 0. A row holds either one control across its width or a
    // left and right pair, so a new control needs a free slot or a new row. Grid, timing, paint
    // and dynamics controls are not placed in this column.
    PlaceCompactControl(CreatePresetList(AnchorTopRight), 0, CompactSlot::Across);
    PlaceCompactControl(CreatePresetMinSlider(AnchorTopRight), 1, CompactSlot::Left);
    PlaceCompactControl(CreatePresetMaxSlider(AnchorTopRight), 1, CompactSlot::Right);
    PlaceCompactControl(CreateSnapXCheck(AnchorTopRight), 2, CompactSlot::Left);
    PlaceCompactControl(CreateSnapYCheck(AnchorTopRight), 2, CompactSlot::Right);
    PlaceCompactControl(CreateInterpolateCheck(AnchorTopRight), 3, CompactSlot::Left);
    PlaceCompactControl(CreateEditButton(AnchorTopRight), 3, CompactSlot::Right);
}

void CurveEnvelopeEditor::BuildToolSections()
{
    // The sections are added between the begin and end calls, in the order of the ToolSection
    // enum. The lambdas capture this and create the controls of a section when they are called.
    BeginToolSections();
    AddShapeToolSection(ShapeSection, [this](LinearLayout& l) { CreateToolPanelShapeControls(l); });
    // The second lambda reports snapping as on when either axis snaps, so X alone is enough.
    AddSnapToolSection(SnapSection, [this](LinearLayout& l) { CreateToolPanelSnapControls(l); },
                       [this] { return CurveEditor().EnableSnapX() || CurveEditor().EnableSnapY(); });
    AddTimeToolSection(TimeSection, [this](LinearLayout& l) { CreateToolPanelTimeControls(l); });
    // The state lambda reads the viewport's PaintMode, the flag that the paint check box sets, so
    // the section and the check box agree.
    AddToggledToolSection(
        PaintSection, [this](LinearLayout& l) { CreateToolPanelPaintControls(l); }, "Paint",
        [this] { return CurveEditor().PaintMode(); }, C::PaintTool);
    AddDynamicsToolSection(DynamicsSection, [this](LinearLayout& l) { CreateToolPanelDynamicsControls(l); });
    EndToolSections({PaintSection, DynamicsSection});
}

void CurveEnvelopeEditor::CreateToolPanelShapeControls(LinearLayout& layout)
{
    AddToolRow(layout, CreatePresetList(AnchorTopAndSides));
    AddToolRow(layout, CreatePresetMinSlider(AnchorTopAndSides));
    AddToolRow(layout, CreatePresetMaxSlider(AnchorTopAndSides));
    AddToolRow(layout, CreateInterpolateCheck(AnchorTopAndSides));
}

void CurveEnvelopeEditor::CreateToolPanelSnapControls(LinearLayout& layout)
{
    AddToolRow(layout, CreateGridSlider(AnchorTopAndSides));
    AddToolRow(layout, CreateSnapXCheck(AnchorTopAndSides));
    AddToolRow(layout, CreateSnapYCheck(AnchorTopAndSides));
}

void CurveEnvelopeEditor::CreateToolPanelTimeControls(LinearLayout& layout)
{
    AddToolRow(layout, CreateEnvelopeModeList(*this, curveEnvelope));

    auto* units = new ParameterList(Context(), T::UnitLabel.Value());
    units->SetBaseToolTip(T::UnitTooltip.Value());
    units->GetListItems = [](ParameterList*) { return Texts(EnvelopeUnits::LocalizedNames, OfferedUnits); };
    // Row index and unit number are the same here: GetValue casts Units() to a row, and
    // UnitList_ValueChanged passes the row to SetUnits unchanged. The order of the offered names
    // must therefore match the unit numbers.
    units->GetValue = [this](ParameterList*) { return curveEnvelope ? int(curveEnvelope->Units()) : 0; };
    units->ValueChanged = [this](ParameterList*, int index) { UnitList_ValueChanged(index); };
    BindTransactionEventHandlers(*units, false, true);
    AddToolRow(layout, units);

    auto* delay = new ParameterSlider(Context(), T::DelayLabel.Value(), 0.0f, MaxDelaySeconds,
                                      &StringFormatters::SecondsFormatter);
    delay->SetBaseToolTip(T::DelayTooltip.Value());
    delay->GetValue = [this](ParameterSlider*) { return curveEnvelope ? curveEnvelope->DelayTime() : 0.0f; };
    delay->ValueChanged = [this](ParameterSlider*, float v) {
        if (curveEnvelope)
            curveEnvelope->SetDelayTime(v);
    };
    // The delay is disabled where markers are not allowed, but its row stays in the panel.
    delay->EnabledEvent = [this](ParameterControlBase*) { return MarkersAllowed(); };
    BindTransactionEventHandlers(*delay, false, true);
    AddToolRow(layout, delay);

    // Two controls edit the duration, this one in seconds and the list below in note fractions.
    // Both are kept in fields because UpdateVisibleUnit switches between them when the units or
    // the envelope change.
    durationSecSlider = new ParameterSlider(Context(), C::DurationLabel.Value(), MinDurationSeconds,
                                            MaxDurationSeconds, &StringFormatters::SecondsFormatter);
    durationSecSlider->SetBaseToolTip(C::DurationTooltip.Value());
    durationSecSlider->GetValue = [this](ParameterSlider*) {
        return curveEnvelope ? curveEnvelope->TimeDuration() : 0.5f;
    };
    durationSecSlider->ValueChanged = [this](ParameterSlider*, float v) {
        if (curveEnvelope)
            curveEnvelope->SetTimeDuration(v);
    };
    BindTransactionEventHandlers(*durationSecSlider, false, true);
    // Starts hidden, because UpdateVisibleUnit leaves both controls alone while there is no
    // envelope; without this both would show.
    AddToolRow(layout, durationSecSlider).SetVisible(false);

    durationBeatList = new ParameterList(Context(), C::DurationLabel.Value());
    durationBeatList->SetBaseToolTip(C::DurationTooltip.Value());
    durationBeatList->GetListItems = [](ParameterList*) {
        const auto& strings = QuarterNoteFractions::ValueStrings();
        return std::vector<std::string>(strings.begin(), strings.end());
    };
    durationBeatList->GetValue = [this](ParameterList*) {
        // GetIndexForValue, ValueStrings and Values share one index, so row i shows string i and
        // stores Values[i].
        return curveEnvelope ? QuarterNoteFractions::GetIndexForValue(curveEnvelope->TempoDuration()) : -1;
    };
    durationBeatList->ValueChanged = [this](ParameterList*, int index) {
        // The bounds are tested before Values is indexed, so -1, the index GetValue gives without
        // an envelope, stores nothing.
        if (curveEnvelope && index >= 0 && index < int(QuarterNoteFractions::Values.size()))
            curveEnvelope->SetTempoDuration(QuarterNoteFractions::Values[size_t(index)]);
    };
    BindTransactionEventHandlers(*durationBeatList, false, true);
    AddToolRow(layout, durationBeatList);

    // The marker check boxes come from shared helpers; the change itself is passed in as a
    // callback, so it runs through this editor's handlers and their null tests.
    AddToolRow(layout,
               CreateLoopPointCheck(*this, curveEnvelope, [this](bool on) { LoopCheck_CheckedChanged(on); }));
    AddToolRow(layout,
               CreateReleasePointCheck(*this, curveEnvelope, [this](bool on) { ReleaseCheck_CheckedChanged(on); }));
    // Comes last because it needs both duration controls; with either of them still null it would
    // return without setting the visibility.
    UpdateVisibleUnit();
}

void CurveEnvelopeEditor::CreateToolPanelPaintControls(LinearLayout& layout)
{
    // The paint controls keep their state in the viewport and not in the envelope, so their value
    // callbacks work without testing curveEnvelope.
    auto* paint = new ParameterCheckBox(Context(), C::PaintLabel.Value(), false);
    paint->SetBaseToolTip(C::PaintTooltip.Value());
    paint->GetChecked = [this](ParameterCheckBox*) { return CurveEditor().PaintMode(); };
    paint->CheckedChanged = [this](ParameterCheckBox*, bool on) {
        CurveEditor().SetPaintMode(on);
        // The paint section's own state depends on PaintMode, so the panel is refreshed once the
        // mode is set.
        if (Tools())
            Tools()->Refresh();
    };
    BindTransactionEventHandlers(*paint, false, false);
    AddToolRow(layout, paint);

    auto* shape = new ParameterList(Context(), C::ShapeLabel.Value());
    shape->SetBaseToolTip(C::ShapeTooltip.Value());
    shape->GetListItems = [](ParameterList*) {
        return Texts(EnvelopePaintShape::LocalizedNames, EnvelopePaintShape::LocalizedNames.size());
    };
    shape->GetValue = [this](ParameterList*) { return CurveEditor().PaintShape(); };
    shape->ValueChanged = [this](ParameterList*, int index) {
        // Clamping keeps the stored shape a valid index: -1 becomes 0, and Count becomes Count -
        // 1.
        CurveEditor().SetPaintShape(std::clamp(index, 0, EnvelopePaintShape::Count - 1));
    };
    BindTransactionEventHandlers(*shape, false, false);
    AddToolRow(layout, shape);

    // The range and format come from the envelope, while the value itself belongs to the viewport.
    // The slider is kept in a field so that PaintBaseValueSlider() can return it.
    paintBaseValueSlider = CreateValueRangeSlider(C::BaseValueLabel.Value(), C::BaseValueTooltip.Value());
    paintBaseValueSlider->GetValue = [this](ParameterSlider*) { return CurveEditor().PaintBaseValue(); };
    paintBaseValueSlider->ValueChanged = [this](ParameterSlider*, float v) { CurveEditor().SetPaintBaseValue(v); };
    BindTransactionEventHandlers(*paintBaseValueSlider, false, false);
    AddToolRow(layout, paintBaseValueSlider);
}

void CurveEnvelopeEditor::CreateToolPanelDynamicsControls(LinearLayout& layout)
{
    auto* scaleRelease = new ParameterCheckBox(Context(), C::ScaleReleaseLabel.Value(), false);
    scaleRelease->SetBaseToolTip(C::ScaleReleaseTooltip.Value());
    scaleRelease->GetChecked = [this](ParameterCheckBox*) { return curveEnvelope && curveEnvelope->ScaleRelease(); };
    scaleRelease->CheckedChanged = [this](ParameterCheckBox*, bool on) {
        if (curveEnvelope)
            curveEnvelope->SetScaleRelease(on);
    };
    // Scaling the release only applies where there is a release point, so the box is disabled once
    // that point is cleared, and for channel-style envelopes as well.
    scaleRelease->EnabledEvent = [this](ParameterControlBase*) {
        return curveEnvelope && !curveEnvelope->IsChannelStyle() && curveEnvelope->HasReleasePoint();
    };
    BindTransactionEventHandlers(*scaleRelease, false, true);
    AddToolRow(layout, scaleRelease);
    CreateDynamicsCurveEditors(layout);
}

// Phase units and parameters without time control have no timing to show;
// channel-style envelopes have no dynamics.
void CurveEnvelopeEditor::RebuildToolPanelControls()
{
    // Without a panel or an envelope the sections keep the visibility they had.
    ToolPanel* tools = Tools();
    if (!tools || !curveEnvelope)
        return;
    const bool phase = curveEnvelope->UsesPhaseUnit();
    // Both conditions must hold: an envelope in seconds still loses this section if its parameter
    // has no time control.
    tools->SetSectionVisible(TimeSection, !phase && !curveEnvelope->NoTimeControl());
    tools->SetSectionVisible(DynamicsSection, !phase && !curveEnvelope->IsChannelStyle());
    // The section is rebuilt for the current envelope before SetSectionVisibleIfNotEmpty looks at
    // its content. In the other order it would judge the controls left from the previous envelope.
    tools->RebuildSection(DynamicsSection);
    // The condition from above is repeated, so that a section just hidden for phase units or
    // channel style is not shown again.
    if (!phase && !curveEnvelope->IsChannelStyle())
        tools->SetSectionVisibleIfNotEmpty(DynamicsSection);
    // The new envelope may use other units, so the duration control is chosen again, and before
    // the resize, so that the panel is sized for the controls it will show.
    UpdateVisibleUnit();
    ResizeToolPanel();
}

} // namespace ostra
