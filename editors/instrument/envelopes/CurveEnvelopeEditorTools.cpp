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
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/CurveEnvelopePreset.h"
#include "model/envelopes/EnvelopeMode.h"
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
constexpr float MinDurationSeconds = 0.001f;
constexpr float MaxDurationSeconds = 8.0f;
constexpr float MaxDelaySeconds = 2.0f;

template <typename Names>
std::vector<std::string> Texts(const Names& names, size_t count)
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < count; ++i) {
        if constexpr (requires { names[i].Value(); })
            texts.push_back(names[i].Value());
        else
            texts.push_back(names[i]);
    }
    return texts;
}

const std::string& Label(bool compact, const LocalizedString& full, const LocalizedString& small)
{
    return compact ? small.Value() : full.Value();
}

template <typename Control>
Control& AddRow(LinearLayout& layout, Control* control)
{
    control->Resize(layout.Width(), ParameterControlBase::GetDefaultHeight(control->Dpi()));
    control->SetAnchor(AnchorTopAndSides);
    layout.AddOwnedControl(std::unique_ptr<Control>(control));
    return *control;
}

} // namespace

bool CurveEnvelopeEditor::MarkersAllowed() const
{
    return curveEnvelope && !curveEnvelope->IsChannelStyle() && curveEnvelope->Mode() != EnvelopeMode::Sync;
}

ParameterList* CurveEnvelopeEditor::CreatePresetList(AnchorStyles anchor)
{
    auto* list = new ParameterList(Context(), Label(Compact(), T::PresetLabel, C::PresetCompactLabel));
    list->SetBaseToolTip(T::PresetTooltip.Value());
    list->GetListItems = [this](ParameterList*) {
        const int family = curveEnvelope ? curveEnvelope->PresetFamily() : 0;
        const auto& names = CurveEnvelopePreset::GetLocalizedNamesForFamily(family);
        return Texts(names, names.size());
    };
    list->GetValue = [this](ParameterList*) {
        return curveEnvelope ? int(CurveEnvelopePreset::GetFamilyIndexForName(curveEnvelope->Preset(),
                                                                               curveEnvelope->PresetFamily()))
                             : -1;
    };
    list->ValueChanged = [this](ParameterList*, int index) {
        if (!curveEnvelope)
            return;
        const auto presets = CurveEnvelopePreset::GetPresetNamesForFamily(curveEnvelope->PresetFamily());
        if (index < 0 || index >= int(presets.size()))
            return;
        curveEnvelope->SetFromPreset(presets[size_t(index)], curveEnvelope->PresetMin(), curveEnvelope->PresetMax());
    };
    list->SetAnchor(anchor);
    BindTransactionEventHandlers(*list, false, true);
    return list;
}

ParameterSlider* CurveEnvelopeEditor::CreateValueRangeSlider(const std::string& caption, const std::string& tooltip)
{
    auto* slider = new ParameterSlider(Context(), caption, 0.0f, 1.0f, &StringFormatters::FloatFormatterAuto);
    slider->SetBaseToolTip(tooltip);
    slider->GetMin = [this](ParameterSlider*) { return curveEnvelope ? curveEnvelope->MinValue() : 0.0f; };
    slider->GetMax = [this](ParameterSlider*) { return curveEnvelope ? curveEnvelope->MaxValue() : 1.0f; };
    slider->GetFormatter = [this](ParameterSlider*) -> const StringFormatter* {
        const StringFormatter* own =
            curveEnvelope && curveEnvelope->Parameter() ? curveEnvelope->Parameter()->Formatter() : nullptr;
        return own ? own : &StringFormatters::FloatFormatterAuto;
    };
    return slider;
}

ParameterSlider* CurveEnvelopeEditor::CreatePresetMinSlider(AnchorStyles anchor)
{
    ParameterSlider* slider = CreateValueRangeSlider(Label(Compact(), T::PresetMinLabel, C::PresetMinCompactLabel),
                                                     T::PresetMinTooltip.Value());
    slider->GetValue = [this](ParameterSlider*) { return curveEnvelope ? curveEnvelope->PresetMin() : 0.0f; };
    slider->ValueChanged = [this](ParameterSlider*, float v) {
        if (curveEnvelope)
            curveEnvelope->SetFromPreset(curveEnvelope->Preset(), v, curveEnvelope->PresetMax());
    };
    slider->EnabledEvent = [this](ParameterControlBase*) { return curveEnvelope && !curveEnvelope->IsCustomPreset(); };
    slider->SetAnchor(anchor);
    BindTransactionEventHandlers(*slider, false, true);
    return slider;
}

ParameterSlider* CurveEnvelopeEditor::CreatePresetMaxSlider(AnchorStyles anchor)
{
    ParameterSlider* slider = CreateValueRangeSlider(Label(Compact(), T::PresetMaxLabel, C::PresetMaxCompactLabel),
                                                     T::PresetMaxTooltip.Value());
    slider->GetValue = [this](ParameterSlider*) { return curveEnvelope ? curveEnvelope->PresetMax() : 1.0f; };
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
    auto* check = new ParameterCheckBox(Context(), Label(Compact(), C::InterpLabel, C::InterpCompactLabel), false);
    check->SetBaseToolTip(C::InterpTooltip.Value());
    check->GetChecked = [this](ParameterCheckBox*) { return curveEnvelope && curveEnvelope->GetCurve().SmoothStep(); };
    check->CheckedChanged = [this](ParameterCheckBox*, bool on) {
        if (!curveEnvelope)
            return;
        curveEnvelope->GetCurve().SetSmoothStep(on);
        curveEnvelope->MarkCustomPreset();
    };
    check->SetAnchor(anchor);
    BindTransactionEventHandlers(*check, false, true);
    return check;
}

ParameterSlider* CurveEnvelopeEditor::CreateGridSlider(AnchorStyles anchor)
{
    auto* slider = new ParameterSlider(Context(), Label(Compact(), C::GridXLabel, C::GridCompactLabel),
                                       float(CurveEnvelope::MinGridX), float(CurveEnvelope::MaxGridX),
                                       &StringFormatters::FloatFormatter0);
    slider->SetBaseToolTip(C::GridXTooltip.Value());
    slider->QuantizeValue = [](ParameterSlider*, float v) { return std::trunc(v); };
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
    auto* check = new ParameterCheckBox(Context(), caption, false);
    check->SetBaseToolTip(tooltip);
    check->SetApplyContainerScrollX(!Compact());
    check->SetApplyContainerScrollY(!Compact());
    check->GetChecked = [this, get](ParameterCheckBox*) { return (CurveEditor().*get)(); };
    check->CheckedChanged = [this, set](ParameterCheckBox*, bool on) {
        (CurveEditor().*set)(on);
        if (Tools())
            Tools()->Refresh();
    };
    check->SetAnchor(anchor);
    return check;
}

ParameterCheckBox* CurveEnvelopeEditor::CreateSnapXCheck(AnchorStyles anchor)
{
    return CreateSnapCheck(anchor, Label(Compact(), C::SnapXLabel, C::SnapXCompactLabel), C::SnapXTooltip.Value(),
                           &CurveViewport::EnableSnapX, &CurveViewport::SetEnableSnapX);
}

ParameterCheckBox* CurveEnvelopeEditor::CreateSnapYCheck(AnchorStyles anchor)
{
    return CreateSnapCheck(anchor, Label(Compact(), C::SnapYLabel, C::SnapYCompactLabel), C::SnapYTooltip.Value(),
                           &CurveViewport::EnableSnapY, &CurveViewport::SetEnableSnapY);
}

void CurveEnvelopeEditor::BuildCompactControls()
{
    const int m = Margin();
    const int c = CompactRightPanelSizeX();
    const int rowHeight = ParameterControlBase::GetDefaultHeight(Dpi());
    const int x0 = GetViewport().Right() + m;
    const int half = c / 2 - m;
    int y = 0;
    auto place = [&](Control* control, int x, int width) {
        control->Move(x, y, width, rowHeight);
        if (!control->HasParent())
            AddOwnedControl(std::unique_ptr<Control>(control));
    };
    place(CreatePresetList(AnchorTopRight), x0, c - m);
    y += rowHeight + m;
    place(CreatePresetMinSlider(AnchorTopRight), x0, half);
    place(CreatePresetMaxSlider(AnchorTopRight), x0 + half + m, half);
    y += rowHeight + m;
    place(CreateSnapXCheck(AnchorTopRight), x0, half);
    place(CreateSnapYCheck(AnchorTopRight), x0 + half + m, half);
    y += rowHeight + m;
    place(CreateInterpolateCheck(AnchorTopRight), x0, half);
    place(CreateEditButton(AnchorTopRight), x0 + half + m, half);
}

void CurveEnvelopeEditor::BuildToolSections()
{
    ToolPanel& tools = *Tools();
    tools.BeginToolLayout(ToolsSizeX());
    tools.AddSection(
        ShapeSection, [this](LinearLayout& l) { CreateToolPanelShapeControls(l); },
        [](Color&) { return std::string("Preset"); }, [] { return T::ShapeTool.Value(); });
    tools.AddSection(
        SnapSection, [this](LinearLayout& l) { CreateToolPanelSnapControls(l); },
        [this](Color&) {
            return std::string(CurveEditor().EnableSnapX() || CurveEditor().EnableSnapY() ? "Snap" : "SnapOff");
        },
        [] { return T::SnapTool.Value(); });
    tools.AddSection(
        TimeSection, [this](LinearLayout& l) { CreateToolPanelTimeControls(l); },
        [](Color&) { return std::string("Clock"); }, [] { return T::TimeTool.Value(); });
    tools.AddSection(
        PaintSection, [this](LinearLayout& l) { CreateToolPanelPaintControls(l); },
        [this](Color&) { return std::string(CurveEditor().PaintMode() ? "Paint" : "PaintOff"); },
        [] { return C::PaintTool.Value(); });
    tools.AddSection(
        DynamicsSection, [this](LinearLayout& l) { CreateToolPanelDynamicsControls(l); },
        [](Color&) { return std::string("Dynamics"); }, [] { return T::DynamicsTool.Value(); });
    tools.EndToolLayout();
    tools.Move(Width() - tools.Width() - ToolsMargin(), ToolsMargin() + TimelineSizeY(), false);
    tools.FreezeAnchors();
    ResizeToolPanel();
    tools.SetSectionExpanded(PaintSection, false);
    tools.SetSectionExpanded(DynamicsSection, false);
}

void CurveEnvelopeEditor::CreateToolPanelShapeControls(LinearLayout& layout)
{
    AddRow(layout, CreatePresetList(AnchorTopAndSides));
    AddRow(layout, CreatePresetMinSlider(AnchorTopAndSides));
    AddRow(layout, CreatePresetMaxSlider(AnchorTopAndSides));
    AddRow(layout, CreateInterpolateCheck(AnchorTopAndSides));
}

void CurveEnvelopeEditor::CreateToolPanelSnapControls(LinearLayout& layout)
{
    AddRow(layout, CreateGridSlider(AnchorTopAndSides));
    AddRow(layout, CreateSnapXCheck(AnchorTopAndSides));
    AddRow(layout, CreateSnapYCheck(AnchorTopAndSides));
}

void CurveEnvelopeEditor::CreateToolPanelTimeControls(LinearLayout& layout)
{
    auto* mode = new ParameterList(Context(), T::ModeLabel.Value());
    mode->SetBaseToolTip(T::ModeTooltip.Value());
    mode->GetListItems = [](ParameterList*) { return Texts(EnvelopeMode::LocalizedNames, EnvelopeMode::Count); };
    mode->GetValue = [this](ParameterList*) { return curveEnvelope ? int(curveEnvelope->Mode()) : 0; };
    mode->ValueChanged = [this](ParameterList*, int index) {
        if (curveEnvelope)
            curveEnvelope->SetMode(index);
    };
    mode->EnabledEvent = [this](ParameterControlBase*) {
        return curveEnvelope && !curveEnvelope->IsChannelStyle() && !curveEnvelope->IsVolumeStyle();
    };
    BindTransactionEventHandlers(*mode, false, true);
    AddRow(layout, mode);

    auto* units = new ParameterList(Context(), T::UnitLabel.Value());
    units->SetBaseToolTip(T::UnitTooltip.Value());
    units->GetListItems = [](ParameterList*) { return Texts(EnvelopeUnits::LocalizedNames, OfferedUnits); };
    units->GetValue = [this](ParameterList*) { return curveEnvelope ? int(curveEnvelope->Units()) : 0; };
    units->ValueChanged = [this](ParameterList*, int index) { UnitList_ValueChanged(index); };
    BindTransactionEventHandlers(*units, false, true);
    AddRow(layout, units);

    auto* delay = new ParameterSlider(Context(), T::DelayLabel.Value(), 0.0f, MaxDelaySeconds,
                                      &StringFormatters::SecondsFormatter);
    delay->SetBaseToolTip(T::DelayTooltip.Value());
    delay->GetValue = [this](ParameterSlider*) { return curveEnvelope ? curveEnvelope->DelayTime() : 0.0f; };
    delay->ValueChanged = [this](ParameterSlider*, float v) {
        if (curveEnvelope)
            curveEnvelope->SetDelayTime(v);
    };
    delay->EnabledEvent = [this](ParameterControlBase*) { return MarkersAllowed(); };
    BindTransactionEventHandlers(*delay, false, true);
    AddRow(layout, delay);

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
    AddRow(layout, durationSecSlider).SetVisible(false);

    durationBeatList = new ParameterList(Context(), C::DurationLabel.Value());
    durationBeatList->SetBaseToolTip(C::DurationTooltip.Value());
    durationBeatList->GetListItems = [](ParameterList*) {
        const auto& strings = QuarterNoteFractions::ValueStrings();
        return std::vector<std::string>(strings.begin(), strings.end());
    };
    durationBeatList->GetValue = [this](ParameterList*) {
        return curveEnvelope ? QuarterNoteFractions::GetIndexForValue(curveEnvelope->TempoDuration()) : -1;
    };
    durationBeatList->ValueChanged = [this](ParameterList*, int index) {
        if (curveEnvelope && index >= 0 && index < int(QuarterNoteFractions::Values.size()))
            curveEnvelope->SetTempoDuration(QuarterNoteFractions::Values[size_t(index)]);
    };
    BindTransactionEventHandlers(*durationBeatList, false, true);
    AddRow(layout, durationBeatList);

    auto* loop = new ParameterCheckBox(Context(), T::LoopPointLabel.Value(), false);
    loop->SetBaseToolTip(T::LoopPointTooltip.Value());
    loop->GetChecked = [this](ParameterCheckBox*) { return curveEnvelope && curveEnvelope->HasLoopPoint(); };
    loop->CheckedChanged = [this](ParameterCheckBox*, bool on) { LoopCheck_CheckedChanged(on); };
    loop->EnabledEvent = [this](ParameterControlBase*) { return MarkersAllowed(); };
    BindTransactionEventHandlers(*loop, false, true);
    AddRow(layout, loop);

    auto* release = new ParameterCheckBox(Context(), T::ReleasePointLabel.Value(), false);
    release->SetBaseToolTip(T::ReleasePointTooltip.Value());
    release->GetChecked = [this](ParameterCheckBox*) { return curveEnvelope && curveEnvelope->HasReleasePoint(); };
    release->CheckedChanged = [this](ParameterCheckBox*, bool on) { ReleaseCheck_CheckedChanged(on); };
    release->EnabledEvent = [this](ParameterControlBase*) { return MarkersAllowed(); };
    BindTransactionEventHandlers(*release, false, true);
    AddRow(layout, release);
    UpdateVisibleUnit();
}

void CurveEnvelopeEditor::CreateToolPanelPaintControls(LinearLayout& layout)
{
    auto* paint = new ParameterCheckBox(Context(), C::PaintLabel.Value(), false);
    paint->SetBaseToolTip(C::PaintTooltip.Value());
    paint->GetChecked = [this](ParameterCheckBox*) { return CurveEditor().PaintMode(); };
    paint->CheckedChanged = [this](ParameterCheckBox*, bool on) {
        CurveEditor().SetPaintMode(on);
        if (Tools())
            Tools()->Refresh();
    };
    BindTransactionEventHandlers(*paint, false, false);
    AddRow(layout, paint);

    auto* shape = new ParameterList(Context(), C::ShapeLabel.Value());
    shape->SetBaseToolTip(C::ShapeTooltip.Value());
    shape->GetListItems = [](ParameterList*) {
        return Texts(EnvelopePaintShape::LocalizedNames, EnvelopePaintShape::LocalizedNames.size());
    };
    shape->GetValue = [this](ParameterList*) { return CurveEditor().PaintShape(); };
    shape->ValueChanged = [this](ParameterList*, int index) {
        CurveEditor().SetPaintShape(std::clamp(index, 0, EnvelopePaintShape::Count - 1));
    };
    BindTransactionEventHandlers(*shape, false, false);
    AddRow(layout, shape);

    paintBaseValueSlider = CreateValueRangeSlider(C::BaseValueLabel.Value(), C::BaseValueTooltip.Value());
    paintBaseValueSlider->GetValue = [this](ParameterSlider*) { return CurveEditor().PaintBaseValue(); };
    paintBaseValueSlider->ValueChanged = [this](ParameterSlider*, float v) { CurveEditor().SetPaintBaseValue(v); };
    BindTransactionEventHandlers(*paintBaseValueSlider, false, false);
    AddRow(layout, paintBaseValueSlider);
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
    scaleRelease->EnabledEvent = [this](ParameterControlBase*) {
        return curveEnvelope && !curveEnvelope->IsChannelStyle() && curveEnvelope->HasReleasePoint();
    };
    BindTransactionEventHandlers(*scaleRelease, false, true);
    AddRow(layout, scaleRelease);
    CreateDynamicsCurveEditors(layout);
}

// Phase units and parameters without time control have no timing to show;
// channel-style envelopes have no dynamics.
void CurveEnvelopeEditor::RebuildToolPanelControls()
{
    ToolPanel* tools = Tools();
    if (!tools || !curveEnvelope)
        return;
    const bool phase = curveEnvelope->UsesPhaseUnit();
    tools->SetSectionVisible(TimeSection, !phase && !curveEnvelope->NoTimeControl());
    tools->SetSectionVisible(DynamicsSection, !phase && !curveEnvelope->IsChannelStyle());
    tools->RebuildSection(DynamicsSection);
    if (!phase && !curveEnvelope->IsChannelStyle())
        tools->SetSectionVisibleIfNotEmpty(DynamicsSection);
    UpdateVisibleUnit();
    ResizeToolPanel();
}

} // namespace ostra
