#pragma once
// The drawing area of a wave-table editor: one bar per frame. The left
// button draws values freehand or, pressed on a selected frame, changes the
// selected values together; the right button selects a frame range. The
// viewport also answers the two rulers' events: markers move in the frame
// ruler, the wheel over the value ruler zooms values.
#include <cstdint>
#include <memory>
#include <string>

#include "controls/ClippedControl.h"
#include "controls/capture/CaptureOperation.h"
#include "editors/instrument/envelopes/FrameDragCapture.h"
#include "editors/frame/SamplePcmDataCache.h"
#include "editors/instrument/wavetables/WaveTableEditor.h"
#include "render/TextureAtlasRef.h"
#include "render/types/Point.h"

namespace ostra {

class CommandList;

class WaveTableEditor::Timeline : public ClippedControl {
public:
    explicit Timeline(const ControlContext& ctx) : ClippedControl(ctx) {}
};

class WaveTableEditor::Scale : public ClippedControl {
public:
    static inline LocalizedString VerticalZoomTooltip, PanTooltip;
    static const LocalizedTexts Texts;

    explicit Scale(const ControlContext& ctx) : ClippedControl(ctx) {}
};

class WaveTableEditor::Viewport : public ClippedControl {
public:
    static inline LocalizedString SelectRangeTooltip, ChangeSelectedValuesTooltip, DrawValuesTooltip,
        MouseLoopReleaseTooltip, SelectAllContext, ClearSelectionContext;
    static const LocalizedTexts Texts;

    Viewport(const ControlContext& ctx, WaveTableEditor& editor);
    ~Viewport() override;

    // Conversions, in viewport pixels.
    int32_t WaveTableFrameToPixelX(float frame) const;
    float PixelXToWaveTableFrame(int32_t x) const;
    int32_t WaveTableValueToPixelY(float value) const;
    float PixelYToWaveTableValue(int32_t y, bool clamp) const;
    // The frame under column x, truncated and clamped to the table.
    int32_t FrameAtPixelX(int32_t x) const;
    // Ruler pointers arrive in ruler columns, which include the scale's.
    Point FixTimelinePos(Point p) const;
    int32_t GetLoopOrReleaseAtPosition(int32_t x) const;
    int32_t HoverLoopRelease() const { return hoverLoopRelease; }
    int32_t CaptureLoopRelease() const { return captureLoopRelease; }
    float WaveformSampleToPixelX(int32_t index) const;
    float PixelXToWaveformTime(int32_t x) const;
    float WaveformAmplitudeToPixelY(float amplitude) const;

    CaptureOperation& DrawValuesOperation() { return drawValues; }
    CaptureOperation& ChangeValueOperation() { return changeValue; }
    CaptureOperation& SelectViewportOperation() { return selectViewport; }
    CaptureOperation& SelectTimelineOperation() { return *selectTimeline; }
    CaptureOperation& MoveLoopReleaseOperation() { return *moveLoopRelease; }

    void HandleContextMenu(Point p, bool withSelectAll, bool fromMouse);
    std::string ViewportTooltip(Point p);
    std::string TimelineTooltip() const;

    // Drawing, shared with the rulers.
    void RenderHorizontalGrid(CommandList& c, int32_t width, bool labels) const;
    void RenderVerticalGrid(CommandList& c, int32_t height, int32_t xOffset, bool labels) const;
    void RenderSelectionRect(CommandList& c, int32_t height, int32_t xOffset) const;
    void RenderLoopReleaseLines(CommandList& c, int32_t height, int32_t xOffset) const;
    // The frames of one pixel column: the highest value stands for all.
    void RenderWaveTable(GraphicsBase& g);
    void OnRender(GraphicsBase& g) override;
    void GetCursor(Point windowPos, CursorHandle& cursor) override;

    void OnTouchClick(PointerEventArgs& e) override;
    void OnTouchScaleBegin(PointerEventArgs& e) override;
    void OnCaptureOperationStarting(Point p, CaptureOperation* op) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnMouseWheel(PointerEventArgs& e) override;
    std::unique_ptr<CaptureGizmo> CreateGizmo(CaptureOperation* op, float scale, TextureAtlasRef img) override;

private:
    // The frame at column x, truncated but not clamped.
    int32_t SaturatingFrameAt(int32_t x) const;
    void AttachRulers();
    void Timeline_PointerDown(PointerEventArgs& e);
    void Timeline_PointerDownDelayed(PointerEventArgs& e);
    void Timeline_PointerUp(PointerEventArgs& e);
    void Timeline_PointerMove(PointerEventArgs& e);
    void Timeline_Rendering(GraphicsBase& g);
    void Scale_Rendering(GraphicsBase& g);
    void SetHoverLoopRelease(int32_t marker);

    void DrawValues(PointerEventArgs& e, CaptureOperationState state);
    void ChangeValue(PointerEventArgs& e, CaptureOperationState state);
    void Select(PointerEventArgs& e, CaptureOperationState state, const CaptureOperation& op);
    void MoveLoopRelease(PointerEventArgs& e, CaptureOperationState state);
    void MobileZoom(PointerEventArgs& e, CaptureOperationState state);
    void ConditionalBeginWaveTableTransaction(CaptureOperationState state, bool restore);
    void ConditionalEndWaveTableTransaction(CaptureOperationState state);

    void RenderBackground(GraphicsBase& g);
    void RenderResampleWaveform(GraphicsBase& g);
    void RenderEditingContextLabel(GraphicsBase& g);

    WaveTableEditor& editor;
    int32_t charSizeX = 8;
    TextureAtlasRef bmpLoopPoint, bmpReleasePoint;
    SamplePcmDataCache pcmCache;
    int32_t hoverLoopRelease = -1;
    int32_t captureLoopRelease = -1;
    CaptureOperation drawValues;
    CaptureOperation changeValue;
    CaptureOperation selectViewport;
    CaptureOperation mobileZoom;
    // Registered on the timeline, which the editor builds before the viewport.
    std::unique_ptr<CaptureOperation> selectTimeline;
    std::unique_ptr<CaptureOperation> moveLoopRelease;

    // One drag runs at a time, whichever table editor runs it.
    static inline FrameDragCapture capture;
};

} // namespace ostra
