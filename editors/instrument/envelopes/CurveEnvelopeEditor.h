#pragma once
// The editor of a free breakpoint envelope: its curve in a CurveViewport,
// and the tool panel (full form) or control column (compact form) of its
// preset, grid and snapping, timing and markers, paint tool and dynamics.
#include <string>
#include <string_view>

#include "app/panes/CurveEnvelopeEditorPane.h"
#include "editors/instrument/envelopes/CurveViewport.h"
#include "editors/instrument/envelopes/EnvelopeEditor.h"

namespace ostra {

class CurveEnvelope;
class LinearLayout;
class ParameterCheckBox;
class ParameterList;
class ParameterSlider;

class CurveEnvelopeEditor : public EnvelopeEditor, public CurveEnvelopeEditorPane {
public:
    using CurveViewport = ostra::CurveViewport;

    // The tool panel's sections, in the order they are built.
    enum ToolSection : int { ShapeSection, SnapSection, TimeSection, PaintSection, DynamicsSection };

    CurveEnvelopeEditor(const ControlContext& ctx, bool compact);
    ~CurveEnvelopeEditor() override;

    std::string_view ClassName() const override { return "CurveEnvelopeEditor"; }

    void StartEditEnvelope(CurveEnvelope* edited) override;
    void StartEditEnvelope(Envelope* edited) override;
    CurveEnvelope* GetCurveEnvelope() const { return curveEnvelope; }
    CurveViewport& CurveEditor() const;

    bool CanCopy() const override { return true; }
    bool CanPaste() const override;
    void Copy() override;
    void Paste() override;
    void SaveSettings() override;
    void LoadSettings();
    void RebuildToolPanelControls() override;
    // The base's view state; the curve editor adds nothing to it.
    void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) override;

    // The handlers of the tool controls, each inside the control's undo step.
    void GridSlider_ValueChanged(float value);
    void UnitList_ValueChanged(int index);
    void LoopCheck_CheckedChanged(bool checked);
    void ReleaseCheck_CheckedChanged(bool checked);
    // Shows the duration control of the envelope's units.
    void UpdateVisibleUnit();

    ParameterSlider* DurationSecondsSlider() const { return durationSecSlider; }
    ParameterList* DurationBeatList() const { return durationBeatList; }
    ParameterSlider* PaintBaseValueSlider() const { return paintBaseValueSlider; }

protected:
    std::unique_ptr<Viewport> CreateViewport() override;

private:
    void BuildCompactControls() override;
    void BuildToolSections() override;
    void CreateToolPanelShapeControls(LinearLayout& layout);
    void CreateToolPanelSnapControls(LinearLayout& layout);
    void CreateToolPanelTimeControls(LinearLayout& layout);
    void CreateToolPanelPaintControls(LinearLayout& layout);
    void CreateToolPanelDynamicsControls(LinearLayout& layout);

    ParameterList* CreatePresetList(AnchorStyles anchor);
    ParameterSlider* CreatePresetMinSlider(AnchorStyles anchor);
    ParameterSlider* CreatePresetMaxSlider(AnchorStyles anchor);
    ParameterCheckBox* CreateInterpolateCheck(AnchorStyles anchor);
    ParameterSlider* CreateGridSlider(AnchorStyles anchor);
    ParameterCheckBox* CreateSnapXCheck(AnchorStyles anchor);
    ParameterCheckBox* CreateSnapYCheck(AnchorStyles anchor);
    using SnapGetter = bool (CurveViewport::*)() const;
    using SnapSetter = void (CurveViewport::*)(bool);
    ParameterCheckBox* CreateSnapCheck(AnchorStyles anchor, const std::string& caption, const std::string& tooltip,
                                       SnapGetter get, SnapSetter set);
    // A slider over the parameter's value range in its format.
    ParameterSlider* CreateValueRangeSlider(const std::string& caption, const std::string& tooltip);
    bool MarkersAllowed() const;

    CurveEnvelope* curveEnvelope = nullptr;
    ParameterSlider* paintBaseValueSlider = nullptr;
    ParameterSlider* durationSecSlider = nullptr;
    ParameterList* durationBeatList = nullptr;
};

} // namespace ostra
