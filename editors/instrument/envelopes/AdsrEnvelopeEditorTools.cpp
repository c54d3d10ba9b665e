// The ADSR editor's controls: the preset list, one slider per stage and the
// delay, vertical snapping and the dynamics graphs; in the tool panel of the
// full form or in the compact form's column.
#include <string>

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
#include "platform/localization/Localization.h"

namespace ostra {

namespace {

using T = EnvelopeEditorTexts;
using A = AdsrEnvelopeEditor;

// The longest time a slider can set, in seconds, for the five timed stages; sustain is a gain and
// runs to 1.
constexpr float MaxStageSeconds = 2.0f;

} // namespace

// Serves both forms; only the anchor and the label differ. The caller must place the returned raw
// pointer in a tool row or a compact slot.
ParameterList* AdsrEnvelopeEditor::CreatePresetList(AnchorStyles anchor)
{
    auto* list = new ParameterList(Context(), ControlLabel(T::PresetLabel, PresetCompactLabel));
    list->SetBaseToolTip(T::PresetTooltip.Value());
    list->GetListItems = [](ParameterList*) {
        return Localization::ToStringArray(AdsrEnvelopePreset::LocalizedNames, AdsrEnvelopePreset::Count);
    };
    // Items are listed in preset order, so a list position is also an index into Names. The
    // envelope stores its preset by name, hence the search; -1 means there is no envelope or no
    // name matches.
    list->GetValue = [this](ParameterList*) {
        if (!adsrEnvelope)
            return -1;
        for (int i = 0; i < AdsrEnvelopePreset::Count; i++)
            if (AdsrEnvelopePreset::Names[i] == adsrEnvelope->Preset())
                return i;
        return -1;
    };
    list->ValueChanged = [this](ParameterList*, int index) {
        // The index goes straight into Names below, so -1 and anything past the end are turned
        // away first.
        if (!adsrEnvelope || index < 0 || index >= AdsrEnvelopePreset::Count)
            return;
        adsrEnvelope->SetFromPreset(AdsrEnvelopePreset::Names[index], true);
        // A preset can change the length of the whole curve, so the zoom is fitted again once the
        // new stages are in place.
        BestFitZoom();
    };
    list->SetAnchor(anchor);
    BindTransactionEventHandlers(*list, false, true);
    return list;
}

// Describes a slider as data so that one function can build them all. The texts and the formatter
// are held by reference and must outlive the stage; read and write are plain function pointers, so
// their lambdas cannot capture anything.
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

// Only references to the labels are bound here, and their text is read when a slider is created.
// The labels are defined in another file, so this does not depend on which file is initialised
// first.
const A::Stage Attack{A::AttackLabel, A::AttackCompactLabel, A::AttackTooltip, MaxStageSeconds,
                      StringFormatters::SecondsFormatter, [](const AdsrEnvelope& e) { return e.AttackTime(); },
                      [](AdsrEnvelope& e, float v) { e.SetAttackTime(v); }};
const A::Stage Hold{A::HoldLabel, A::HoldCompactLabel, A::HoldTooltip, MaxStageSeconds,
                    StringFormatters::SecondsFormatter, [](const AdsrEnvelope& e) { return e.HoldTime(); },
                    [](AdsrEnvelope& e, float v) { e.SetHoldTime(v); }};
const A::Stage Decay{A::DecayLabel, A::DecayCompactLabel, A::DecayTooltip, MaxStageSeconds,
                     StringFormatters::SecondsFormatter, [](const AdsrEnvelope& e) { return e.DecayTime(); },
                     [](AdsrEnvelope& e, float v) { e.SetDecayTime(v); }};
// The one stage that is not a time: its range is 0 to 1 and it is shown as a gain.
const A::Stage Sustain{A::SustainLabel, A::SustainCompactLabel, A::SustainTooltip, 1.0f,
                       StringFormatters::GainFormatter, [](const AdsrEnvelope& e) { return e.SustainGain(); },
                       [](AdsrEnvelope& e, float v) { e.SetSustainGain(v); }};
const A::Stage Release{A::ReleaseLabel, A::ReleaseCompactLabel, A::ReleaseTooltip, MaxStageSeconds,
                       StringFormatters::SecondsFormatter, [](const AdsrEnvelope& e) { return e.ReleaseTime(); },
                       [](AdsrEnvelope& e, float v) { e.SetReleaseTime(v); }};
// The label and tooltip come from the texts shared by the envelope editors; only the compact label
// is this editor's own.
const A::Stage Delay{T::DelayLabel, A::DelayCompactLabel, T::DelayTooltip, MaxStageSeconds,
                     StringFormatters::SecondsFormatter, [](const AdsrEnvelope& e) { return e.DelayTime(); },
                     [](AdsrEnvelope& e, float v) { e.SetDelayTime(v); }};

} // namespace

// The callbacks keep a reference to the stage for as long as the slider lives, so the stage must
// be one of the constants above. A local or temporary one would leave them dangling.
ParameterSlider* AdsrEnvelopeEditor::CreateStageSlider(AnchorStyles anchor, const Stage& stage)
{
    auto* slider =
        new ParameterSlider(Context(), ControlLabel(stage.label, stage.compactLabel), 0.0f, stage.max, &stage.format);
    slider->SetBaseToolTip(stage.tooltip.Value());
    // Asks the envelope on each call, so the slider follows presets, pastes and edits made in the
    // viewport. Without an envelope it shows 0.
    slider->GetValue = [this, &stage](ParameterSlider*) { return adsrEnvelope ? stage.read(*adsrEnvelope) : 0.0f; };
    slider->ValueChanged = [this, &stage](ParameterSlider*, float value) {
        if (!adsrEnvelope)
            return;
        stage.write(*adsrEnvelope, value);
        // Without this the preset list would go on matching the old name although the curve no
        // longer has that preset's values.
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
    // The viewport owns the snapping state; the check box keeps none of its own, and SaveSettings
    // reads the same place.
    check->GetChecked = [this](ParameterCheckBox*) { return CurveEditor().EnableSnapY(); };
    check->CheckedChanged = [this](ParameterCheckBox*, bool on) {
        CurveEditor().SetEnableSnapY(on);
        // The section's image tells whether snapping is on.
        if (ToolPanel* tools = Tools())
            tools->Refresh();
    };
    check->SetAnchor(anchor);
    // The two flags are the reverse of those for the preset list and the sliders: this control
    // changes how the viewport behaves, not the envelope.
    BindTransactionEventHandlers(*check, true, false);
    return check;
}

void AdsrEnvelopeEditor::BuildShapeSection(LinearLayout& layout)
{
    AddToolRow(layout, CreatePresetList(AnchorTopAndSides));
}

void AdsrEnvelopeEditor::BuildAdsrSection(LinearLayout& layout)
{
    // The order of the list is the order of the rows. Hold is included here, unlike in the compact
    // form.
    for (const Stage* stage : {&Attack, &Hold, &Decay, &Sustain, &Release, &Delay})
        AddToolRow(layout, CreateStageSlider(AnchorTopAndSides, *stage));
}

void AdsrEnvelopeEditor::BuildSnapSection(LinearLayout& layout)
{
    AddToolRow(layout, CreateSnapYCheck(AnchorTopAndSides));
}

void AdsrEnvelopeEditor::BuildToolSections()
{
    // The sections are added between the begin and end calls, each under its ToolSection id. The
    // settings table and RebuildToolPanelControls refer to them by the same ids.
    BeginToolSections();
    AddShapeToolSection(ShapeSection, [this](LinearLayout& l) { BuildShapeSection(l); });
    AddTimeToolSection(AdsrSection, [this](LinearLayout& l) { BuildAdsrSection(l); });
    // The second callback reports whether snapping is on, the state the check box announces when
    // it refreshes the panel.
    AddSnapToolSection(SnapSection, [this](LinearLayout& l) { BuildSnapSection(l); },
                       [this] { return CurveEditor().EnableSnapY(); });
    AddDynamicsToolSection(DynamicsSection);
    EndToolSections({DynamicsSection});
}

void AdsrEnvelopeEditor::BuildCompactControls()
{
    const AnchorStyles a = AnchorTopRight;
    PlaceCompactControl(CreatePresetList(a), 0, CompactSlot::Across);
    // Two a row, in the order attack, decay, sustain, release, delay; the
    // edit button ends the last row. No hold: it rarely matters in a panel.
    const Stage* stages[] = {&Attack, &Decay, &Sustain, &Release, &Delay};
    // Row 0 belongs to the preset list, so index 0 goes to row 1 left, 1 to row 1 right and 4 to
    // row 3 left. A sixth stage would land on row 3 right, where the edit button is.
    for (size_t i = 0; i < std::size(stages); i++)
        PlaceCompactControl(CreateStageSlider(a, *stages[i]), 1 + int(i / 2),
                            i % 2 == 0 ? CompactSlot::Left : CompactSlot::Right);
    PlaceCompactControl(CreateEditButton(a), 3, CompactSlot::Right);
}

} // namespace ostra
