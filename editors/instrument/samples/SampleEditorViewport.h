#pragma once
// One channel's waveforms in the sample editor, with the scale of amplitude
// labels at its left; the first viewport also draws the seconds ruler and
// runs the trim and loop handle drags on it.
#include <cstdint>

#include "controls/ClippedControl.h"
#include "controls/capture/CaptureOperation.h"
#include "editors/frame/SamplePcmDataCache.h"
#include "editors/instrument/samples/SampleEditor.h"
#include "render/TextureAtlasRef.h"

namespace ostra {

class CommandList;

// The ruler and the scales are drawn and handled by the viewports.
class SampleEditor::Timeline : public ClippedControl {
public:
    explicit Timeline(const ControlContext& ctx);
};

class SampleEditor::Scale : public ClippedControl {
public:
    static inline LocalizedString VerticalZoomTooltip, PanTooltip;
    static const LocalizedTexts Texts;

    explicit Scale(const ControlContext& ctx);
};

class SampleEditor::Viewport : public ClippedControl {
public:
    enum Handle : int32_t { NoHandle = -1, TrimStart = 0, TrimEnd = 1, LoopHandle = 2 };

    static inline LocalizedString SourceLabel, TargetLabel;
    static const LocalizedTexts Texts;
    static constexpr int32_t GridSteps[3] = {1000, 100, 10};

    Viewport(const ControlContext& ctx, SampleEditor& editor, Timeline& timeline, Scale& scale, int32_t channel);

    // Coordinates: pixels relative to the viewport, seconds and sample indices of the source or target data.
    float WaveformTimeToPixelX(float seconds, bool source) const;
    float WaveformSampleToPixelX(int32_t index, bool source) const;
    float PixelXToWaveformTime(float x, bool source) const;
    int32_t PixelXToWaveformSample(float x, bool source) const;
    float WaveformAmplitudeToPixelY(float amplitude) const;
    // The handle within half the ruler height of x, ties to trim end, then trim start, then loop.
    int32_t GetTrimOrLoopAtPosition(int32_t x) const;

    int32_t ChannelIndex() const { return channelIndex; }
    bool ShowLoopStitch() const { return showLoopStitch; }
    void SetShowLoopStitch(bool on) { showLoopStitch = on; }
    int32_t HoverTrimLoop() const { return hoverTrimLoop; }
    int32_t CaptureTrimLoop() const { return captureTrimLoop; }
    SamplePcmDataCache& PcmCache() { return pcmCache; }
    CaptureOperation* MoveTrimLoopOperation() { return moveTrimLoop.get(); }

    void OnRender(GraphicsBase& g) override;

protected:
    void OnPointerDown(PointerEventArgs&) override {}
    void OnMouseWheel(PointerEventArgs& e) override;

private:
    void SubscribeToTimeline();
    void Timeline_PointerMove(PointerEventArgs& e);
    void Timeline_PointerDown(PointerEventArgs& e);
    void Timeline_Rendering(GraphicsBase& g);
    void Scale_Rendering(GraphicsBase& g);
    void MoveTrimLoop(PointerEventArgs& e, CaptureOperationState state);
    void SetHover(int32_t handle);
    void ZoomXAtPointer(PointerEventArgs& e, int32_t x);

    void RenderWaveforms(GraphicsBase& g);
    void RenderPlayPositions(CommandList& c, bool onTarget, Color color);
    void RenderLabels(GraphicsBase& g);
    void RenderTrimLoopLines(CommandList& c, int32_t offset);
    void RenderWaveformHorizontalGrid(CommandList& c, int32_t width, bool labels);
    void RenderWaveformVerticalGrid(CommandList& c, int32_t height, int32_t offset, bool labels);
    void RenderHandles(CommandList& c);
    void RenderLoopStitch(GraphicsBase& g);
    const SampleData* Data(bool source) const;
    bool HasWaveform() const;

    SampleEditor& editor;
    Timeline& timeline;
    Scale& scale;
    int32_t channelIndex;
    int32_t millisecondLabelSizeX = 0;
    bool showLoopStitch = false;
    int32_t captureTrimLoop = NoHandle;
    int32_t hoverTrimLoop = NoHandle;
    SamplePcmDataCache pcmCache;
    TextureAtlasRef bmpLoop, bmpTrimStart, bmpTrimEnd;
    std::unique_ptr<CaptureOperation> moveTrimLoop;
};

} // namespace ostra
