#pragma once
// The editing area of the sequence envelope editor: one bar per frame over
// a value grid and a frame (or seconds) grid. The left button draws values
// freehand, or, pressed on a selected frame, changes every selected value
// together; the right button selects a frame range; the markers move in the
// time ruler. 128 frames fill the width at zoom 1.
#include <memory>
#include <string>

#include "controls/capture/CaptureOperation.h"
#include "editors/instrument/envelopes/FrameDragCapture.h"
#include "editors/instrument/envelopes/SequenceEnvelopeEditor.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class CommandList;

class SequenceEnvelopeEditor::SequenceViewport : public EnvelopeEditor::Viewport {
public:
    static constexpr float FramesPerWidth = 128.0f;

    static LocalizedString SelectRangeTooltip, ChangeSelectedValuesTooltip, DrawValuesTooltip;
    static LocalizedString SelectAllContext, ClearSelectionContext;
    static const LocalizedTexts Texts;

    SequenceViewport(const ControlContext& ctx, SequenceEnvelopeEditor& editor);
    ~SequenceViewport() override;

    SequenceEnvelopeEditor& SeqEnvEditor() const { return seqEditor; }
    SequenceEnvelope* SeqEnv() const { return seqEditor.SeqEnvelope(); }

    float GetBaseEnvelopeSizeX() const override;
    float ClampZoomX(float zoom) const override;
    float ClampZoomY(float zoom) const override;
    float GetBestFitZoomX() const override;
    float GetBestFitZoomY() const override { return 1.0f; }
    void NotifyGridChanged() override {}
    // Every change of the edited envelope passes here (binding, view state,
    // closing), so the editor's typed reference follows the base's.
    void StartEditEnvelope(Envelope* edited) override;

    // The frame under viewport column x, clamped into the envelope, and the
    // frame boundary there (the end of the last frame included).
    int FrameAtPixelX(int x) const { return IndexAtPixelX(x, false); }
    int BoundaryAtPixelX(int x) const { return IndexAtPixelX(x, true); }
    // Frames shown per second of playback.
    float FramesPerSecond() const;
    float SnapY(float value, bool& snapped) const;
    // Ruler pointers arrive in ruler columns, which include the scale's.
    Point FixTimelinePos(Point p) const;
    // Frames and markers drawn here.
    void RenderVerticalGrid(CommandList& c, int height, int offsetX, bool labels, bool inRuler) const override;
    void RenderSelectionRect(CommandList& c, int height, int offsetX) const override;
    // The base caption, then the rate line in the full form.
    Point RenderEditingContextLabel(GraphicsBase& g, int& alpha) override;
    void UpdateTimelineTooltip() override;
    void RenderSequence(GraphicsBase& g) const;
    void UpdateTooltip(Point p);
    void HandleContextMenu(Point p, bool offerSelectAll, bool fromTimeline);

    void OnRender(GraphicsBase& g) override;
    void GetCursor(Point windowPos, CursorHandle& cursor) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnTouchClick(PointerEventArgs& e) override;
    void OnTouchScaleBegin(PointerEventArgs& e) override;
    void OnCaptureOperationStarting(Point p, CaptureOperation* op) override;
    std::unique_ptr<CaptureGizmo> CreateGizmo(CaptureOperation* op, float scale, TextureAtlasRef img) override;

private:
    void AttachTimeline();
    void Timeline_PointerDown(PointerEventArgs& e);
    void Timeline_PointerDownDelayed(PointerEventArgs& e);
    void Timeline_PointerUp(PointerEventArgs& e);
    void Timeline_PointerMove(PointerEventArgs& e);
    void Timeline_GetCursor(CursorHandle& cursor) const;

    void Select(PointerEventArgs& e, CaptureOperationState state, const CaptureOperation& op);
    void DrawValues(PointerEventArgs& e, CaptureOperationState state);
    void ChangeValue(PointerEventArgs& e, CaptureOperationState state);
    void MoveLoopRelease(PointerEventArgs& e, CaptureOperationState state);
    void MobileZoom(PointerEventArgs& e, CaptureOperationState state);
    int IndexAtPixelX(int x, bool allowEnd) const;
    void SetFrameValue(int frame, float value);

    SequenceEnvelopeEditor& seqEditor;
    int charSizeX;
    CaptureOperation changeValue;
    CaptureOperation drawValues;
    CaptureOperation selectViewport;
    CaptureOperation mobileZoom;
    // Registered on the timeline, which exists only in the full form.
    std::unique_ptr<CaptureOperation> selectTimeline;
    std::unique_ptr<CaptureOperation> moveLoopRelease;

    // One drag runs at a time, whichever viewport runs it.
    static inline FrameDragCapture capture;
};

} // namespace ostra
