/*
 * Keeps the pointer to the curve envelope being edited and applies edits to it. Starting an edit
 * hands the same envelope to the viewport and the base class, then updates the tool panel; the
 * tool controls later call the handlers here, which write to that envelope. The pointer may be
 * null, and the handlers then return without doing anything.
 */
#include "editors/instrument/envelopes/CurveEnvelopeEditor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/ToolPanel.h"
#include "controls/parameters/ParameterList.h"
#include "controls/parameters/ParameterSlider.h"
#include "controls/window/ToolkitApplication.h"
#include "editors/instrument/envelopes/CurveEnvelopeEditorTexts.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/envelopes/EnvelopeUnits.h"
#include "model/project/Clipboard.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

CurveEnvelopeEditor::CurveEnvelopeEditor(const ControlContext& ctx, bool compact)
    : EnvelopeEditorPane(ctx, compact), EnvelopeEditor(ctx, compact)
{
    // LoadSettings writes to the viewport and the tool panel, so it runs after this build call.
    BuildEnvEditor(CurveEnvelopeEditorTexts::EditingCurveEnvelopeLabel.Value());
    LoadSettings();
}

CurveEnvelopeEditor::~CurveEnvelopeEditor() = default;

std::unique_ptr<EnvelopeEditor::Viewport> CurveEnvelopeEditor::CreateViewport()
{
    return std::make_unique<CurveViewport>(Context(), *this, Compact());
}

// The static cast holds because CreateViewport makes a CurveViewport and nothing else.
CurveViewport& CurveEnvelopeEditor::CurveEditor() const { return static_cast<CurveViewport&>(GetViewport()); }

void CurveEnvelopeEditor::StartEditEnvelope(CurveEnvelope* edited)
{
    // Set first, because RebuildToolPanelControls and the controls' callbacks read this field.
    curveEnvelope = edited;
    CurveEditor().StartEditEnvelope(edited);
    EnvelopeEditor::StartEditEnvelope(edited);
    UpdateCompactAccentColors();
    RebuildToolPanelControls();
}

void CurveEnvelopeEditor::StartEditEnvelope(Envelope* edited)
{
    // An envelope of another type becomes null here, which leaves the editor with nothing to edit.
    StartEditEnvelope(dynamic_cast<CurveEnvelope*>(edited));
}

bool CurveEnvelopeEditor::CanPaste() const
{
    return curveEnvelope && Clipboard::ContainsCurveEnvelope(EnvelopeType::CustomCurve);
}

void CurveEnvelopeEditor::Copy()
{
    if (!curveEnvelope)
        return;
    Clipboard::SaveCurveEnvelope(*curveEnvelope);
    if (ToolkitApplication* app = App())
        app->DisplayNotification(CurveEnvelopeEditorTexts::CurveCopiedToast.Value(), ToastNone, {});
}

void CurveEnvelopeEditor::Paste()
{
    if (!CanPaste())
        return;
    CurveEnvelope* pasted = curveEnvelope;
    // The editor is marked dirty only when the step reports success.
    if (EditEnvelopeAsOneStep(*pasted, [pasted] { Clipboard::LoadCurveEnvelope(*pasted); }))
        MarkDirty();
}

void CurveEnvelopeEditor::Serialize(ProjectBuffer& buffer, bool serializeFullAppState)
{
    EnvelopeEditor::Serialize(buffer, serializeFullAppState);
    // Reading may have changed the base's envelope, so the typed pointer is taken from it again.
    if (buffer.IsReading())
        curveEnvelope = dynamic_cast<CurveEnvelope*>(EditedEnvelope());
}

void CurveEnvelopeEditor::GridSlider_ValueChanged(float value)
{
    if (!curveEnvelope)
        return;
    // NaN gives 0 and values past the integers saturate, then the grid's range applies.
    int32_t divisions = 0;
    // Converting a float outside the int32_t range is undefined in C++, so both ends are tested
    // before the cast. 12.9 becomes 12; 3e9 becomes the largest int32_t and then MaxGridX.
    if (value >= 2147483648.0f)
        divisions = std::numeric_limits<int32_t>::max();
    else if (value <= -2147483648.0f)
        divisions = std::numeric_limits<int32_t>::min();
    else if (!std::isnan(value))
        divisions = int32_t(std::trunc(value));
    curveEnvelope->SetGridX(std::clamp(divisions, CurveEnvelope::MinGridX, CurveEnvelope::MaxGridX));
    CurveEditor().NotifyGridChanged();
}

void CurveEnvelopeEditor::UnitList_ValueChanged(int index)
{
    if (!curveEnvelope)
        return;
    curveEnvelope->SetUnits(index);
    UpdateVisibleUnit();
}

void CurveEnvelopeEditor::LoopCheck_CheckedChanged(bool checked)
{
    if (!curveEnvelope)
        return;
    if (checked)
        curveEnvelope->EnableLoopPoint();
    else
        curveEnvelope->ClearLoopPoint();
}

void CurveEnvelopeEditor::ReleaseCheck_CheckedChanged(bool checked)
{
    if (!curveEnvelope)
        return;
    // Clearing the release also clears the release scaling.
    if (checked)
        curveEnvelope->EnableReleasePoint();
    else
        curveEnvelope->ClearReleasePoint();
}

void CurveEnvelopeEditor::UpdateVisibleUnit()
{
    // The time section creates both duration controls, so they are null until it has been built.
    if (!curveEnvelope || !durationSecSlider || !durationBeatList)
        return;
    // Under units that are neither of these two, both controls are hidden.
    durationBeatList->SetVisible(curveEnvelope->Units() == EnvelopeUnits::QuarterNote);
    durationSecSlider->SetVisible(curveEnvelope->Units() == EnvelopeUnits::Seconds);
    if (ToolPanel* tools = Tools())
        tools->Refresh();
}

} // namespace ostra
