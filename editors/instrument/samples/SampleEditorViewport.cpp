/*
 * Converts between pixels, seconds and sample indices for one channel's view and turns mouse input
 * into zooming and trim or loop edits. Each viewport draws its own scale through a subscription,
 * but only channel 0 subscribes to the shared ruler, so a ruler event has one handler. A drag
 * starts in Timeline_PointerDown, which picks the handle, and runs through the capture operation
 * into MoveTrimLoop, which edits the sample within one undo transaction. The conversions read zoom
 * and scroll from the editor at every call, so no position goes stale when either changes.
 */
#include "editors/instrument/samples/SampleEditorViewport.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/samples/Sample.h"
#include "platform/settings/Settings.h"
#include "render/GraphicsBase.h"
#include "render/text/Fonts.h"

namespace ostra {

const LocalizedTexts SampleEditor::Viewport::Texts{"SampleEditor.Viewport",
                                                   {{"SourceLabel", &SourceLabel}, {"TargetLabel", &TargetLabel}}};
const LocalizedTexts SampleEditor::Scale::Texts{
    "SampleEditor.Scale", {{"VerticalZoomTooltip", &VerticalZoomTooltip}, {"PanTooltip", &PanTooltip}}};

namespace {

// Controls that stay where they are while the editor scrolls.
void Pin(ClippedControl& control)
{
    control.SetClipRegionEnabled(true);
    control.SetApplyContainerScrollX(false);
    control.SetApplyContainerScrollY(false);
}

int32_t NearestClamped(double position, int32_t count)
{
    // Halves round away from zero (2.5 becomes 3), then the clamp limits the result to 0 .. count
    // - 1. A count of 0 gives 0 as well, so callers must test for an empty source themselves. The
    // clamp works on the double because casting an out-of-range double to int32_t is undefined.
    const double rounded = position < 0 ? std::ceil(position - 0.5) : std::floor(position + 0.5);
    return int32_t(std::clamp(rounded, 0.0, double(std::max(count - 1, 0))));
}

} // namespace

SampleEditor::Timeline::Timeline(const ControlContext& ctx) : ClippedControl(ctx) { Pin(*this); }

SampleEditor::Scale::Scale(const ControlContext& ctx) : ClippedControl(ctx)
{
    Pin(*this);
    SetToolTip("<MouseWheel> " + VerticalZoomTooltip.Value() + " - <MouseWheel><Drag> " + PanTooltip.Value());
}

SampleEditor::Viewport::Viewport(const ControlContext& ctx, SampleEditor& owner, Timeline& ruler, Scale& amplitude,
                                 int32_t channel)
    : ClippedControl(ctx), editor(owner), timeline(ruler), scale(amplitude), channelIndex(channel)
{
    Pin(*this);
    // RenderWaveformVerticalGrid compares grid spacing with this width to decide which steps have
    // room for labels; 24 pixels serve when there is no small font.
    millisecondLabelSizeX = GetFonts().FontSmall ? GetFonts().FontSmall->MeasureString("0.00s", false) : 24;
    bmpLoop = Graphics().GetTextureAtlasRef("LoopPoint");
    bmpTrimStart = Graphics().GetTextureAtlasRef("TrimStart");
    bmpTrimEnd = Graphics().GetTextureAtlasRef("TrimEnd");
    scale.Rendering.Subscribe([this](GraphicsBase& g) { Scale_Rendering(g); });
    scale.MouseWheel.Subscribe([this](Control*, PointerEventArgs& e) {
        if (e.Handled())
            return;
        // Zooming out uses the reciprocal factor, so one notch up and one down cancel out unless
        // clamping or snapping intervenes.
        const float factor = Settings::MouseWheelSpeedFactorLog2();
        editor.ZoomY(e.ScrollY() >= 0 ? factor : 1.0f / factor);
        e.MarkHandled();
    });
    // In the other viewports moveTrimLoop stays null, so MoveTrimLoopOperation() returns null for
    // them.
    if (channel == 0) {
        moveTrimLoop = std::make_unique<CaptureOperation>(
            timeline, [this](PointerEventArgs& e, CaptureOperationState s, float) { MoveTrimLoop(e, s); },
            CaptureCursorSizeWE);
        SubscribeToTimeline();
    }
}

void SampleEditor::Viewport::SubscribeToTimeline()
{
    timeline.Rendering.Subscribe([this](GraphicsBase& g) { Timeline_Rendering(g); });
    // The ruler's x includes the width of the scale at its left: with a 40 pixel scale, ruler x
    // 100 is viewport x 60. The other ruler handlers subtract it too.
    timeline.MouseWheel.Subscribe([this](Control*, PointerEventArgs& e) {
        ZoomXAtPointer(e, e.X() - scale.Width());
    });
    timeline.PointerMove.Subscribe([this](Control*, PointerEventArgs& e) { Timeline_PointerMove(e); });
    timeline.PointerLeave.Subscribe([this](Control*) { SetHover(NoHandle); });
    timeline.PointerDown.Subscribe([this](Control*, PointerEventArgs& e) { Timeline_PointerDown(e); });
    timeline.PointerUp.Subscribe([this](Control*, PointerEventArgs& e) {
        if (e.Left() && Control::captureControl == &timeline)
            timeline.EndCaptureOperation(e);
    });
    // A running drag keeps its own cursor even when the pointer is no longer near a handle.
    timeline.GetCursorEvent.Subscribe([this](Point p, CursorHandle& cursor) {
        if (Control::captureOperation)
            cursor = Control::captureOperation->Cursor();
        else if (GetTrimOrLoopAtPosition(timeline.WindowToControl(p).x - scale.Width()) >= 0)
            cursor = Cursors::SizeWE;
    });
}

const SampleData* SampleEditor::Viewport::Data(bool source) const
{
    const Sample* sample = editor.EditedSample();
    if (!sample)
        return nullptr;
    return source ? sample->SourceData() : sample->TargetData();
}

// At width 800, zoom 0.5, scroll 100 and start time 0, second 2 lands on 800 * (2 * 0.5) - 100 =
// 700. Adding the start time puts source and target on one common time axis.
float SampleEditor::Viewport::WaveformTimeToPixelX(float seconds, bool source) const
{
    const SampleData* data = Data(source);
    const float start = data ? data->StartTime() : 0.0f;
    return float(Width()) * ((seconds + start) * editor.ZoomX()) - float(editor.ScrollX());
}

float SampleEditor::Viewport::WaveformSampleToPixelX(int32_t index, bool source) const
{
    const SampleData* data = Data(source);
    // A missing or zero rate becomes 1, which keeps the division below defined.
    const float rate = data && data->SampleRate() > 0 ? data->SampleRate() : 1.0f;
    return WaveformTimeToPixelX(float(index) / rate, source);
}

// Inverse of WaveformTimeToPixelX: pixel 700 in its example gives (700 + 100) / (0.5 * 800) = 2
// seconds. A viewport of zero width counts as one pixel wide to avoid dividing by zero.
float SampleEditor::Viewport::PixelXToWaveformTime(float x, bool source) const
{
    const SampleData* data = Data(source);
    const float start = data ? data->StartTime() : 0.0f;
    return (x + float(editor.ScrollX())) / (editor.ZoomX() * float(std::max(Width(), 1))) - start;
}

int32_t SampleEditor::Viewport::PixelXToWaveformSample(float x, bool source) const
{
    const SampleData* data = Data(source);
    if (!data)
        return 0;
    // One second of data at 44100 Hz has the indices 0 .. 44099, so a pointer at or beyond its end
    // gives 44099.
    return NearestClamped(double(PixelXToWaveformTime(x, source)) * double(data->SampleRate()), data->NumSamples());
}

float SampleEditor::Viewport::WaveformAmplitudeToPixelY(float amplitude) const
{
    const float h = float(Height());
    // Positive amplitudes go up: at height 200, margins 10 and zoom 1, amplitudes 1, 0 and -1 map
    // to rows 10, 100 and 190.
    return h / 2 - editor.ZoomY() * (h - 2 * float(editor.TopDownMargins())) * amplitude / 2;
}

bool SampleEditor::Viewport::HasWaveform() const
{
    const SampleData* source = Data(true);
    return source && source->NumSamples() > 0;
}

int32_t SampleEditor::Viewport::GetTrimOrLoopAtPosition(int32_t x) const
{
    const Sample* sample = editor.EditedSample();
    // A source of no samples has no positions to grab.
    if (!sample || !HasWaveform() || (!sample->HasLoopPoint() && !sample->HasTrimEnabled()))
        return NoHandle;
    auto distance = [&](int32_t index) { return std::fabs(float(x) - WaveformSampleToPixelX(index, true)); };
    // A handle that is switched off gets FLT_MAX, so it loses to any handle in reach.
    const float loop = sample->HasLoopPoint() ? distance(sample->LoopPoint()) : FLT_MAX;
    const float start = sample->HasTrimEnabled() ? distance(sample->TrimMin()) : FLT_MAX;
    const float end = sample->HasTrimEnabled() ? distance(sample->TrimMax()) : FLT_MAX;
    if (std::min({loop, start, end}) > float(timeline.Height() / 2))
        return NoHandle;
    if (loop >= end && end <= start)
        return TrimEnd;
    if (loop >= start && end >= start)
        return TrimStart;
    if (loop <= start && loop <= end)
        return LoopHandle;
    return NoHandle;
}

void SampleEditor::Viewport::SetHover(int32_t handle)
{
    // Pointer moves arrive constantly; only a change of handle repaints. Both controls need it,
    // since the viewport's lines and the ruler's handles take their colour from hoverTrimLoop.
    if (hoverTrimLoop == handle)
        return;
    hoverTrimLoop = handle;
    MarkDirty();
    timeline.MarkDirty();
}

void SampleEditor::Viewport::Timeline_PointerMove(PointerEventArgs& e)
{
    const int32_t handle = GetTrimOrLoopAtPosition(e.X() - scale.Width());
    SetHover(handle);
    timeline.UpdateCaptureOperation(e, 0.0f);
    timeline.SetToolTip(handle >= 0 ? "<MouseLeft><Drag> " + SampleEditor::MoveTrimLoopTooltip.Value() : "");
}

void SampleEditor::Viewport::Timeline_PointerDown(PointerEventArgs& e)
{
    if (e.Handled() || !e.Left())
        return;
    const int32_t handle = GetTrimOrLoopAtPosition(e.X() - scale.Width());
    if (handle < 0)
        return;
    // Set before the capture starts, because MoveTrimLoop reads it to know which position to
    // change.
    captureTrimLoop = handle;
    timeline.StartCaptureOperation(e, moveTrimLoop.get());
    e.MarkHandled();
}

// Runs for each state of the drag: Starting opens the transaction, every call except Aborting
// moves the handle, and Ending also updates the target and closes the transaction.
void SampleEditor::Viewport::MoveTrimLoop(PointerEventArgs& e, CaptureOperationState state)
{
    Sample* sample = editor.EditedSample();
    UndoRedoManager* undo = editor.Undo();
    if (!sample || !sample->Project() || !undo || !HasWaveform())
        return;
    Project& project = *sample->Project();
    if (state == CaptureOperationState::Aborting) {
        if (undo->HasTransactionInProgress()) {
            project.LockPlayerWrite();
            // Restoring has to come first, while the transaction still holds the state from before
            // the drag.
            undo->RestoreTransaction();
            undo->AbortTransaction();
            project.UnlockPlayerWrite();
        }
        return;
    }
    const int32_t s = PixelXToWaveformSample(float(e.X() - scale.Width()), true);
    // The transaction must open before the first edit, or undo would return to an already moved
    // handle.
    if (state == CaptureOperationState::Starting)
        undo->BeginTransaction(TransactionScope::Sample, sample->Id());
    project.LockPlayerWrite();
    // SetTrimStartEnd takes both ends, so the end that is not dragged is passed back as it is.
    if (captureTrimLoop == TrimStart)
        sample->SetTrimStartEnd(s, sample->TrimMax());
    else if (captureTrimLoop == TrimEnd)
        sample->SetTrimStartEnd(sample->TrimMin(), s);
    else if (captureTrimLoop == LoopHandle)
        sample->SetLoopPoint(s);
    // Only the source positions move during the drag; the target follows once, at the end.
    if (state == CaptureOperationState::Ending && sample->ConditionUpdateTargetData())
        SampleEditor::StopPreviews();
    // Timeline_PointerMove sets the hover to the nearest handle; this keeps the dragged one lit
    // even while it passes another.
    hoverTrimLoop = captureTrimLoop;
    editor.UnlockStamping(project);
    if (state == CaptureOperationState::Ending && undo->HasTransactionInProgress())
        undo->EndTransaction();
    editor.MarkDirty();
}

void SampleEditor::Viewport::OnMouseWheel(PointerEventArgs& e) { ZoomXAtPointer(e, e.X()); }

// Here x is relative to the viewport, and the time under it stays about where it is while the zoom
// changes.
void SampleEditor::Viewport::ZoomXAtPointer(PointerEventArgs& e, int32_t x)
{
    if (e.Handled())
        return;
    const float factor = Settings::MouseWheelSpeedFactorLog2();
    editor.ZoomXAtLocation(x, e.ScrollY() >= 0 ? factor : 1.0f / factor);
    e.MarkHandled();
}

} // namespace ostra
