#pragma once
// The editor of an ADSR envelope: the curve viewport in its ADSR rules, a
// preset list and one slider per stage, vertical snapping and the dynamics
// curves. The full form keeps them in the tool panel, the compact form in a
// column right of the viewport, without the hold slider.
#include <memory>
#include <string_view>

#include "app/panes/AdsrEnvelopeEditorPane.h"
#include "editors/instrument/envelopes/EnvelopeEditor.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class AdsrEnvelope;
class CurveViewport;
class LinearLayout;
class ParameterCheckBox;
class ParameterList;
class ParameterSlider;

class AdsrEnvelopeEditor : public EnvelopeEditor, public AdsrEnvelopeEditorPane {
public:
    enum ToolSection { ShapeSection, AdsrSection, SnapSection, DynamicsSection };
    // One stage slider: its texts, range and access to the envelope.
    struct Stage;

    static LocalizedString AttackLabel, AttackTooltip, HoldLabel, HoldTooltip, DecayLabel, DecayTooltip;
    static LocalizedString SustainLabel, SustainTooltip, ReleaseLabel, ReleaseTooltip, SnapYLabel, SnapYTooltip;
    static LocalizedString PresetCompactLabel, AttackCompactLabel, HoldCompactLabel, DecayCompactLabel;
    static LocalizedString SustainCompactLabel, ReleaseCompactLabel, DelayCompactLabel;
    static LocalizedString EditingAdsrEnvelopeLabel, CurveCopiedToast;
    static const LocalizedTexts Texts;

    AdsrEnvelopeEditor(const ControlContext& ctx, bool compact);
    ~AdsrEnvelopeEditor() override;

    std::string_view ClassName() const override { return AdsrEnvelopeEditorPane::ClassName(); }

    CurveViewport& CurveEditor() const;
    AdsrEnvelope* EditedAdsrEnvelope() const { return adsrEnvelope; }

    void StartEditEnvelope(AdsrEnvelope* edited) override;
    void StartEditEnvelope(Envelope* edited) override;
    void RebuildToolPanelControls() override;
    void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) override;

    bool CanCopy() const override { return true; }
    bool CanPaste() const override;
    void Copy() override;
    void Paste() override;
    void LoadSettings();
    void SaveSettings() override;

protected:
    std::unique_ptr<Viewport> CreateViewport() override;
    void OnVisibleChanged() override;

private:
    void BuildToolSections() override;
    void BuildCompactControls() override;
    void BuildShapeSection(LinearLayout& layout);
    void BuildAdsrSection(LinearLayout& layout);
    void BuildSnapSection(LinearLayout& layout);

    ParameterList* CreatePresetList(AnchorStyles anchor);
    // Every write makes the preset custom.
    ParameterSlider* CreateStageSlider(AnchorStyles anchor, const Stage& stage);
    ParameterCheckBox* CreateSnapYCheck(AnchorStyles anchor);

    AdsrEnvelope* adsrEnvelope = nullptr;
};

} // namespace ostra
