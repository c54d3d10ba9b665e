/*
 * Converts between table frames or values and viewport pixels, and turns presses, wheel notches
 * and touches into drags, zooms and menus. The conversions read the editor's zoom and scroll at
 * the moment of the call, so drawing, hit tests and drags agree as long as they share them. A
 * press picks a capture operation from the selection under the pointer, and the callback bound in
 * the constructor then carries out that drag. Selection, zoom and scroll are held by the editor,
 * not here.
 */
#include "editors/instrument/wavetables/WaveTableViewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/menu/ContextMenuOption.h"
#include "controls/window/ToolkitApplication.h"
#include "editors/instrument/envelopes/SequenceEnvelopeEditorCaptureGizmo.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleData.h"
#include "model/samples/WaveTable.h"
#include "platform/settings/Settings.h"
#include "render/Cursors.h"
#include "render/GraphicsBase.h"
#include "render/text/Font.h"
#include "render/text/Fonts.h"

namespace ostra {

using V = WaveTableEditor::Viewport;

const LocalizedTexts V::Texts{"WaveTableEditor.Viewport",
                              {{"SelectRangeTooltip", &SelectRangeTooltip},
                               {"ChangeSelectedValuesTooltip", &ChangeSelectedValuesTooltip},
                               {"DrawValuesTooltip", &DrawValuesTooltip},
                               {"MouseLoopReleaseTooltip", &MouseLoopReleaseTooltip},
                               {"SelectAllContext", &SelectAllContext},
                               {"ClearSelectionContext", &ClearSelectionContext}}};

const LocalizedTexts WaveTableEditor::Scale::Texts{
    "WaveTableEditor.Scale", {{"VerticalZoomTooltip", &VerticalZoomTooltip}, {"PanTooltip", &PanTooltip}}};

namespace {

constexpr CaptureOperationFlags DragFlags =
    CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesX;
// A stroke, whose touch form waits for a small move and may turn into the
// context menu.
constexpr CaptureOperationFlags StrokeFlags =
    DragFlags | CaptureThresholdSmallMobileOnly | CaptureSupportsAbortStateMobileOnly;

// Uses the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5 gives 4.
float RoundHalfEven(float v) { return std::nearbyint(v); }

// Bounded before the conversion, which a far scroll could overflow.
int32_t SaturatingFrame(float f)
{
    // NaN passes through clamp unchanged and has no integer value. It arises as 0/0 when the
    // viewport has no width yet.
    if (std::isnan(f))
        return 0;
    return int32_t(std::clamp(f, -1.0f, 1.0e9f));
}

} // namespace

// The callbacks capture this, and the operations are members, so neither outlives the other.
// selectViewport hands itself to Select, which compares addresses to tell this drag from the
// timeline's.
V::Viewport(const ControlContext& ctx, WaveTableEditor& owner)
    : ClippedControl(ctx),
      editor(owner),
      drawValues(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { DrawValues(e, s); }, StrokeFlags, {},
          "DrawValues"),
      changeValue(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { ChangeValue(e, s); },
          DragFlags | CaptureGizmoMobileOnly, "GizmoResizeNS", "ChangeValue"),
      selectViewport(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { Select(e, s, selectViewport); },
          DragFlags, {}, "SelectViewport"),
      mobileZoom(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { MobileZoom(e, s); },
          CaptureEndExistingOperation | CaptureUpdateOnTouchScale | CaptureEndOnTouchScaleEnd, {}, "MobileZoom")
{
    SetClipRegionEnabled(true);
    // The conversions apply the editor's scroll themselves.
    SetApplyContainerScrollX(false);
    SetApplyContainerScrollY(false);
    SetSupportsDoubleClick(true);
    // The digit width decides how densely RenderVerticalGrid can place labels; without a font the
    // default stays.
    if (const Font* font = GetFonts().FontSmall)
        charSizeX = std::max(font->MeasureString("0"), 1);
    bmpLoopPoint = Graphics().GetTextureAtlasRef("LoopPoint");
    bmpReleasePoint = Graphics().GetTextureAtlasRef("ReleasePoint");
    AttachRulers();
}

V::~Viewport() = default;

// At zoom 1, FramesPerWidth frames fill the width. Frames out of view give columns below 0 or
// beyond Width().
int32_t V::WaveTableFrameToPixelX(float frame) const
{
    return int32_t(RoundHalfEven(float(Width()) * (frame / FramesPerWidth * editor.ZoomX()) - float(editor.ScrollX())));
}

// Inverse of the above, left fractional: at 10 pixels per frame and no scroll, column 25 gives
// 2.5, inside frame 2.
float V::PixelXToWaveTableFrame(int32_t x) const
{
    return float(x + editor.ScrollX()) / (editor.ZoomX() * float(Width()) / FramesPerWidth);
}

// Value 0 lies at the bottom. With height 200, margin 10, maximum 15, zoom 1 and no scroll, 15
// maps to row 10 and 0 to row 190.
int32_t V::WaveTableValueToPixelY(float value) const
{
    const float m = float(editor.TopDownMargins());
    const float max = float(editor.MaxValue());
    return int32_t(RoundHalfEven((float(Height()) - 2 * m) * editor.ZoomY() * (1.0f - value / max) + m -
                                 float(editor.ScrollY())));
}

// Rounds down, so in the same example row 11 already gives 14. Unclamped, row 200 gives -1; the
// floor on span prevents a division by zero when the margins use up the height.
float V::PixelYToWaveTableValue(int32_t y, bool clamp) const
{
    const float m = float(editor.TopDownMargins());
    const float max = float(editor.MaxValue());
    const float span = std::max((float(Height()) - 2 * m) * editor.ZoomY(), 1.0f);
    const float value = std::floor(max * (1.0f - (float(y + editor.ScrollY()) - m) / span));
    return clamp ? std::clamp(RoundHalfEven(value), 0.0f, max) : value;
}

// Not limited to the table, because MoveLoopRelease accepts the position just past the last frame,
// which FrameAtPixelX excludes.
int32_t V::SaturatingFrameAt(int32_t x) const { return SaturatingFrame(PixelXToWaveTableFrame(x)); }

// Columns past the end count as the last frame. The inner max keeps clamp's bounds in order when
// there are no frames.
int32_t V::FrameAtPixelX(int32_t x) const
{
    return std::clamp(SaturatingFrameAt(x), 0, std::max(editor.FrameCount() - 1, 0));
}

// Shifts only while the timeline holds the capture: with a scale 40 wide, ruler column 100 becomes
// viewport column 60. Viewport drags pass through unchanged.
Point V::FixTimelinePos(Point p) const
{
    if (Control::captureControl && Control::captureControl == &editor.GetTimeline())
        return Point(p.x - editor.GetScale().Width(), p.y);
    return p;
}

// Returns 0 for the loop, 1 for the release and -1 for neither, with x in viewport columns.
// Markers are stored as wave indices, hence the multiplication by the wave size. A missing marker
// counts as infinitely far, the reach is half the ruler's height, and the release wins a tie.
int32_t V::GetLoopOrReleaseAtPosition(int32_t x) const
{
    const WaveTable* table = editor.Table();
    if (!table || (!table->HasLoopPoint() && !table->HasReleasePoint()))
        return -1;
    const auto distance = [&](int32_t wave) {
        return std::abs(x - WaveTableFrameToPixelX(float(wave * table->WaveSize())));
    };
    const int32_t far = std::numeric_limits<int32_t>::max();
    const int32_t loop = table->HasLoopPoint() ? distance(table->Loop()) : far;
    const int32_t release = table->HasReleasePoint() ? distance(table->Release()) : far;
    if (std::min(loop, release) > editor.GetTimeline().Height() / 2)
        return -1;
    return loop < release ? 0 : 1;
}

// Goes from sample index to waves to frames: with offset 100, period 200 and 32 frames per wave,
// index 300 is one wave in, at frame 32. The period must not be zero; RenderResampleWaveform
// checks that first.
float V::WaveformSampleToPixelX(int32_t index) const
{
    const WaveTable* table = editor.Table();
    if (!table)
        return 0.0f;
    const double frames = (double(index) - table->SampleOffset()) / table->SamplePeriod() * table->WaveSize();
    return float(std::nearbyint(frames / FramesPerWidth * editor.ZoomX() * Width() - editor.ScrollX()));
}

// The inverse, in seconds: frame 32 of that example at 8000 Hz gives 300 / 8000 = 0.0375.
float V::PixelXToWaveformTime(int32_t x) const
{
    const WaveTable* table = editor.Table();
    if (!table || !table->SourceSample())
        return 0.0f;
    const double waves = double(x + editor.ScrollX()) / (editor.ZoomX() * Width() / FramesPerWidth * table->WaveSize());
    const Sample& sample = *table->SourceSample();
    const SampleData* data = sample.TargetData() ? sample.TargetData() : sample.SourceData();
    // Without a usable rate the result is a position in samples rather than seconds.
    const double rate = data && data->SampleRate() > 0.0f ? data->SampleRate() : 1.0;
    return float((waves * table->SamplePeriod() + table->SampleOffset()) / rate);
}

// Amplitudes -1 to 1 span the value range, so silence lies halfway up, at 7.5 of 15.
float V::WaveformAmplitudeToPixelY(float amplitude) const
{
    return float(WaveTableValueToPixelY(float(editor.MaxValue()) * (0.5f + 0.5f * amplitude)));
}

void V::OnPointerDown(PointerEventArgs& e)
{
    if (e.Handled() || !editor.Table())
        return;
    if (e.Left())
        StartCaptureOperation(e, editor.IsFrameSelected(FrameAtPixelX(e.X())) ? &changeValue : &drawValues);
    else if (e.Right())
        StartCaptureOperation(e, &selectViewport);
}

// Makes the same selection test as OnPointerDown, so the text names the drag a left press would
// start.
std::string V::ViewportTooltip(Point p)
{
    const bool onSelection = editor.IsFrameSelected(FrameAtPixelX(p.x));
    return "<MouseLeft><Drag> " + (onSelection ? ChangeSelectedValuesTooltip : DrawValuesTooltip).Value() +
           " - <MouseRight><Drag> " + SelectRangeTooltip.Value();
}

void V::OnPointerMove(PointerEventArgs& e)
{
    if (e.Handled() || !editor.Table())
        return;
    SetToolTip(ViewportTooltip(e.Position()));
}

void V::OnMouseWheel(PointerEventArgs& e)
{
    if (e.Handled())
        return;
    const float step = Settings::MouseWheelSpeedFactorLog2();
    // The two factors are reciprocal: with a step of 2, a notch out halves the zoom and a notch in
    // doubles it.
    editor.ZoomXAtLocation(e.X(), e.ScrollY() < 0 ? 1.0f / step : step);
    e.MarkHandled();
}

void V::GetCursor(Point windowPos, CursorHandle& cursor)
{
    // A range drag selects the frames under the pointer, so without this test the cursor would
    // turn into the resize arrow during the drag.
    const bool selecting = IsCaptureOperationActive(&selectViewport) ||
                           editor.GetTimeline().IsCaptureOperationActive(selectTimeline.get());
    if (editor.AnyFramesSelected() && !selecting &&
        editor.IsFrameSelected(FrameAtPixelX(WindowToControl(windowPos).x))) {
        cursor = Cursors::SizeNS;
        return;
    }
    Control::GetCursor(windowPos, cursor);
}

void V::OnTouchClick(PointerEventArgs& e)
{
    if (e.Handled() || !e.Left() || !editor.Table())
        return;
    const int32_t frame = FrameAtPixelX(e.X());
    // Tapping inside a selection keeps it whole and just moves the gizmo there.
    if (!editor.IsFrameSelected(frame))
        editor.SelectSingleFrame(frame);
    editor.SetMobileGizmoCenterFrame(frame);
}

void V::OnTouchScaleBegin(PointerEventArgs& e)
{
    StartCaptureOperation(e, &mobileZoom);
    e.MarkHandled();
}

std::unique_ptr<CaptureGizmo> V::CreateGizmo(CaptureOperation* op, float scale, TextureAtlasRef img)
{
    return std::make_unique<SequenceEnvelopeEditorCaptureGizmo>(op, scale, img);
}

// With no entry to offer, no menu opens, as when a stroke is aborted with nothing selected. The
// entries capture this, so the viewport must live for as long as the menu can call them.
void V::HandleContextMenu(Point, bool withSelectAll, bool fromMouse)
{
    std::vector<ContextMenuOption> options;
    if (withSelectAll)
        options.emplace_back("MenuSelectAll", SelectAllContext.Value(), [this] { editor.SelectAll(); });
    if (editor.AnyFramesSelected())
        options.emplace_back("MenuClearSelection", ClearSelectionContext.Value(), [this] { editor.ClearSelection(); });
    if (options.empty())
        return;
    if (ToolkitApplication* app = App())
        app->ShowContextMenuAsync(std::move(options), fromMouse ? ContextMenuNone : ContextMenuNoVibration, Color());
}

} // namespace ostra
