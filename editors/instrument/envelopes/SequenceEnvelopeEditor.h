#pragma once
// The editor of a step envelope: one bar per frame in its viewport, a frame
// selection that the viewport's drags change together, a clipboard of
// values, and the tool panel (full form) or control column (compact form)
// of the envelope's shape, length, rate and markers.
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/panes/SequenceEnvelopeEditorPane.h"
#include "editors/instrument/envelopes/EnvelopeEditor.h"
#include "editors/instrument/envelopes/SequenceValueScalingMode.h"
#include "platform/FastBitArray.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class LinearLayout;
class ParameterCheckBox;
class ParameterControlBase;
class ParameterList;
class ParameterSlider;
class SequenceEnvelope;

class SequenceEnvelopeEditor : public EnvelopeEditor, public SequenceEnvelopeEditorPane {
public:
    class SequenceViewport;

    // The tool panel's sections, in the order they are built.
    enum ToolSection : int { ShapeSection, SnapSection, TimeSection, PaintSection, DynamicsSection, DisplaySection };

    static LocalizedString LenLabel, LenTooltip, DisplaySecondsLabel, DisplaySecondsTooltip;
    static LocalizedString EditingSequenceEnvelopeLabel, RateFormat, ScaleModeLabel, ScaleModeTooltip;
    static LocalizedString RateLabel, RateTooltip, SnapYLabel;
    static LocalizedString PresetCompactLabel, PresetMinCompactLabel, PresetMaxCompactLabel, LenCompactLabel;
    static LocalizedString SnapYCompactLabel, RateCompactLabel, ValuesCopiedToast;
    static const LocalizedTexts Texts;

    SequenceEnvelopeEditor(const ControlContext& ctx, bool compact);
    ~SequenceEnvelopeEditor() override;

    std::string_view ClassName() const override { return "SequenceEnvelopeEditor"; }

    // What the shell calls: binds the envelope and starts with no selection.
    void StartEditEnvelope(SequenceEnvelope* edited) override;
    void StartEditEnvelope(Envelope* edited) override;
    SequenceEnvelope* SeqEnvelope() const { return seqEnvelope; }
    SequenceViewport& SequenceEditor() const;

    // The frame selection.
    bool AnyFramesSelected() const { return selectedFrames.AnyBitSet(); }
    void SelectFrame(int frame) { selectedFrames.Set(frame, true); }
    bool IsFrameSelected(int frame) const { return selectedFrames.Get(frame); }
    const FastBitArray& SelectedFrames() const { return selectedFrames; }
    void ClearSelection();
    void SelectAll();
    int ClampEnvelopeFrame(int frame, bool allowEnd) const;
    void ResizeSelectionArray();
    // The range a selection drag shows, -1 at both ends when none.
    int SelectionMin() const { return selectionMin; }
    int SelectionMax() const { return selectionMax; }
    bool IsSelectionRectValid() const { return selectionMin >= 0 && selectionMax >= 0; }
    void ClearSelectionRect();
    void SetSelectionRect(int first, int last, bool updateSelection);
    // The selection becomes the frames from the anchor to the one under x.
    void UpdateSelection(int x, int anchorFrame);
    // The touch value handle sits between the first and last selected frame.
    void CenterMobileValueGizmo();
    int MobileGizmoCenterFrame() const { return mobileGizmoCenterFrame; }
    void SetMobileGizmoCenterFrame(int frame);

    int32_t ScaleMode() const { return scaleMode; }
    void SetScaleMode(int32_t mode) { scaleMode = mode; }
    bool EnableSnapY() const { return snapY; }
    void SetEnableSnapY(bool value) { snapY = value; }
    bool DisplaySeconds() const { return displaySeconds; }
    void SetDisplaySeconds(bool value);

    bool CanCopy() const override { return AnyFramesSelected(); }
    bool CanPaste() const override { return AnyFramesSelected(); }
    void Copy() override;
    void Paste() override;
    void SaveSettings() override;
    void RebuildToolPanelControls() override;
    // The base's view state, then the selection words, the gizmo frame, the
    // display unit and the scaling mode in a section of their own.
    void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) override;

    // The compact column's controls, for the panel that hosts the editor.
    ParameterControlBase* LengthControl() const { return lengthControl; }
    ParameterControlBase* RateControl() const { return rateControl; }

protected:
    std::unique_ptr<Viewport> CreateViewport() override;
    void OnKeyDown(KeyEventArgs& e) override;

private:
    void LoadSettings();
    void BuildCompactControls() override;
    void BuildToolSections() override;
    void BuildShapeSection(LinearLayout& container);
    void BuildSnapSection(LinearLayout& container);
    void BuildTimeSection(LinearLayout& container);
    void BuildPaintSection(LinearLayout& container);
    void BuildDisplaySection(LinearLayout& container);

    ParameterList* CreatePresetList(AnchorStyles anchor);
    ParameterSlider* CreatePresetMinSlider(AnchorStyles anchor);
    ParameterSlider* CreatePresetMaxSlider(AnchorStyles anchor);
    ParameterSlider* CreateLengthSlider(AnchorStyles anchor);
    ParameterSlider* CreateRateSlider(AnchorStyles anchor);
    ParameterCheckBox* CreateSnapYCheck(AnchorStyles anchor);
    void LoopCheck_CheckedChanged(bool checked);
    void ReleaseCheck_CheckedChanged(bool checked);
    // The value range of the envelope's parameter.
    float MinValue() const;
    float MaxValue() const;

    SequenceEnvelope* seqEnvelope = nullptr;
    FastBitArray selectedFrames{32};
    int selectionMin = -1;
    int selectionMax = -1;
    int mobileGizmoCenterFrame = -1;
    int32_t scaleMode = SequenceValueScalingMode::Absolute;
    bool snapY = false;
    bool displaySeconds = false;
    ParameterControlBase* lengthControl = nullptr;
    ParameterControlBase* rateControl = nullptr;
};

} // namespace ostra
