// The ADSR editor's controls: the preset list, one slider per stage and the
// delay, vertical snapping and the dynamics graphs; in the tool panel of the
// full form or in the compact form's column.
#include <string>
#include <vector>

#include "controls/ToolPanel.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/parameters/ParameterButton.h"
#include "controls/parameters/ParameterCheckBox.h"
#include "controls/parameters/ParameterList.h"
#include "controls/parameters/ParameterSlider.h"
#include "editors/instrument/envelopes/AdsrEnvelopeEditor.h"
#include "editors/instrument/envelopes/CurveViewport.h"
#include "editors/instrument/envelopes/EnvelopeEditorTexts.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/AdsrEnvelopePreset.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

namespace {

using T = EnvelopeEditorTexts;
using A = AdsrEnvelopeEditor;

constexpr float MaxStageSeconds = 2.0f;

const std::string& Label(bool compact, const LocalizedString& full, const LocalizedString& small)
{
    return compact ? small.Value() : full.Value();
}

template <typename C>
C* AddRow(LinearLayout& layout, C* control)
{
    control->Resize(layout.Width(), ParameterControlBase::GetDefaultHeight(control->Dpi()));
    control->SetAnchor(AnchorTopAndSides);
    layout.AddOwnedControl(std::unique_ptr<C>(control));
    return control;
}

} // namespace

ParameterList* AdsrEnvelopeEditor::CreatePresetList(AnchorStyles anchor)
{
    auto* list = new ParameterList(Context(), Label(Compact(), T::PresetLabel, PresetCompactLabel));
    list->SetBaseToolTip(T::PresetTooltip.Value());
    list->GetListItems = [](ParameterList*) {
        std::vector<std::string> names;
        for (const LocalizedString& name : AdsrEnvelopePreset::LocalizedNames)
            names.push_back(name.Value());
        return names;
    };
    list->GetValue = [this](ParameterList*) {
        if (!adsrEnvelope)
            return -1;
        for (int i = 0; i < AdsrEnvelopePreset::Count; i++)
            if (AdsrEnvelopePreset::Names[i] == adsrEnvelope->Preset())
                return i;
        return -1;
    };
    list->ValueChanged = [this](ParameterList*, int index) {
        if (!adsrEnvelope || index < 0 || index >= AdsrEnvelopePreset::Count)
            return;
        adsrEnvelope->SetFromPreset(AdsrEnvelopePreset::Names[index], true);
        BestFitZoom();
    };
    list->SetAnchor(anchor);
    BindTransactionEventHandlers(*list, false, true);
    return list;
}

struct AdsrEnvelopeEditor::Stage {
    const LocalizedString& label;
    const LocalizedString& compactLabel;
    const LocalizedString& tooltip;
    float max;
    const StringFormatter& format;
    float (*read)(const AdsrEnvelope&);
    void (*write)(AdsrEnvelope&, float);
};

namespace {

const A::Stage Attack{A::AttackLabel, A::AttackCompactLabel, A::AttackTooltip, MaxStageSeconds,
                      StringFormatters::SecondsFormatter, [](const AdsrEnvelope& e) { return e.AttackTime(); },
                      [](AdsrEnvelope& e, float v) { e.SetAttackTime(v); }};
const A::Stage Hold{A::HoldLabel, A::HoldCompactLabel, A::HoldTooltip, MaxStageSeconds,
                    StringFormatters::SecondsFormatter, [](const AdsrEnvelope& e) { return e.HoldTime(); },
                    [](AdsrEnvelope& e, float v) { e.SetHoldTime(v); }};
const A::Stage Decay{A::DecayLabel, A::DecayCompactLabel, A::DecayTooltip, MaxStageSeconds,
                     StringFormatters::SecondsFormatter, [](const AdsrEnvelope& e) { return e.DecayTime(); },
                     [](AdsrEnvelope& e, float v) { e.SetDecayTime(v); }};
const A::Stage Sustain{A::SustainLabel, A::SustainCompactLabel, A::SustainTooltip, 1.0f,
                       StringFormatters::GainFormatter, [](const AdsrEnvelope& e) { return e.SustainGain(); },
                       [](AdsrEnvelope& e, float v) { e.SetSustainGain(v); }};
const A::Stage Release{A::ReleaseLabel, A::ReleaseCompactLabel, A::ReleaseTooltip, MaxStageSeconds,
                       StringFormatters::SecondsFormatter, [](const AdsrEnvelope& e) { return e.ReleaseTime(); },
                       [](AdsrEnvelope& e, float v) { e.SetReleaseTime(v); }};
const A::Stage Delay{T::DelayLabel, A::DelayCompactLabel, T::DelayTooltip, MaxStageSeconds,
                     StringFormatters::SecondsFormatter, [](const AdsrEnvelope& e) { return e.DelayTime(); },
                     [](AdsrEnvelope& e, float v) { e.SetDelayTime(v); }};

} // namespace

ParameterSlider* AdsrEnvelopeEditor::CreateStageSlider(AnchorStyles anchor, const Stage& stage)
{
    auto* slider =
        new ParameterSlider(Context(), Label(Compact(), stage.label, stage.compactLabel), 0.0f, stage.max, &stage.format);
    slider->SetBaseToolTip(stage.tooltip.Value());
    slider->GetValue = [this, &stage](ParameterSlider*) { return adsrEnvelope ? stage.read(*adsrEnvelope) : 0.0f; };
    slider->ValueChanged = [this, &stage](ParameterSlider*, float value) {
        if (!adsrEnvelope)
            return;
        stage.write(*adsrEnvelope, value);
        adsrEnvelope->MarkCustomPreset();
    };
    slider->SetAnchor(anchor);
    BindTransactionEventHandlers(*slider, false, true);
    return slider;
}

ParameterCheckBox* AdsrEnvelopeEditor::CreateSnapYCheck(AnchorStyles anchor)
{
    auto* check = new ParameterCheckBox(Context(), SnapYLabel.Value(), false);
    check->SetBaseToolTip(SnapYTooltip.Value());
    check->GetChecked = [this](ParameterCheckBox*) { return CurveEditor().EnableSnapY(); };
    check->CheckedChanged = [this](ParameterCheckBox*, bool on) {
        CurveEditor().SetEnableSnapY(on);
        // The section's image tells whether snapping is on.
        if (ToolPanel* tools = Tools())
            tools->Refresh();
    };
    check->SetAnchor(anchor);
    BindTransactionEventHandlers(*check, true, false);
    return check;
}

void AdsrEnvelopeEditor::BuildShapeSection(LinearLayout& layout) { AddRow(layout, CreatePresetList(AnchorTopAndSides)); }

void AdsrEnvelopeEditor::BuildAdsrSection(LinearLayout& layout)
{
    for (const Stage* stage : {&Attack, &Hold, &Decay, &Sustain, &Release, &Delay})
        AddRow(layout, CreateStageSlider(AnchorTopAndSides, *stage));
}

void AdsrEnvelopeEditor::BuildSnapSection(LinearLayout& layout) { AddRow(layout, CreateSnapYCheck(AnchorTopAndSides)); }

void AdsrEnvelopeEditor::BuildToolSections()
{
    ToolPanel& tools = *Tools();
    tools.BeginToolLayout(ToolsSizeX());
    tools.AddSection(
        ShapeSection, [this](LinearLayout& l) { BuildShapeSection(l); }, [](Color&) { return std::string("Preset"); },
        [] { return T::ShapeTool.Value(); });
    tools.AddSection(
        AdsrSection, [this](LinearLayout& l) { BuildAdsrSection(l); }, [](Color&) { return std::string("Clock"); },
        [] { return T::TimeTool.Value(); });
    tools.AddSection(
        SnapSection, [this](LinearLayout& l) { BuildSnapSection(l); },
        [this](Color&) { return std::string(CurveEditor().EnableSnapY() ? "Snap" : "SnapOff"); },
        [] { return T::SnapTool.Value(); });
    tools.AddSection(
        DynamicsSection, [this](LinearLayout& l) { CreateDynamicsCurveEditors(l); },
        [](Color&) { return std::string("Dynamics"); }, [] { return T::DynamicsTool.Value(); });
    tools.EndToolLayout();
    tools.Move(Width() - tools.Width() - ToolsMargin(), ToolsMargin() + TimelineSizeY(), false);
    tools.FreezeAnchors();
    ResizeToolPanel();
    tools.SetSectionExpanded(DynamicsSection, false);
}

void AdsrEnvelopeEditor::BuildCompactControls()
{
    const int m = Margin();
    const int c = CompactRightPanelSizeX();
    const int rowHeight = ParameterControlBase::GetDefaultHeight(Dpi());
    const int x0 = GetViewport().Right();
    const int half = c / 2 - m;
    const AnchorStyles a = AnchorTopRight;
    int y = 0;
    auto place = [&](Control* control, int x, int width) {
        control->Move(x, y, width, rowHeight);
        if (!control->HasParent())
            AddOwnedControl(std::unique_ptr<Control>(control));
    };
    place(CreatePresetList(a), x0 + m, c - m);
    // Two a row, in the order attack, decay, sustain, release, delay; the
    // edit button ends the last row. No hold: it rarely matters in a panel.
    const Stage* stages[] = {&Attack, &Decay, &Sustain, &Release, &Delay};
    for (size_t i = 0; i < std::size(stages); i++) {
        if (i % 2 == 0)
            y += rowHeight + m;
        place(CreateStageSlider(a, *stages[i]), i % 2 == 0 ? x0 + m : x0 + m + half + m, half);
    }
    place(CreateEditButton(a), x0 + m + half + m, half);
}

} // namespace ostra
