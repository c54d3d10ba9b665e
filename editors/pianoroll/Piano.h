#pragma once
// The main window's horizontal keyboard: nine octaves, black keys hanging
// over the upper half. A press plays the key until the button is let go;
// the gaps between the groups of black keys are grab handles that pan the
// keyboard when it is wider than the control.
#include <array>
#include <cstdint>

#include "app/panes/PianoPane.h"
#include "controls/capture/CaptureOperation.h"
#include "render/TextureAtlasRef.h"
#include "render/types/Rectangle.h"

namespace ostra {

class Instrument;

class Piano : public PianoPane {
public:
    static constexpr int32_t DefaultWhiteKeySizeX = 20;
    static constexpr int32_t DefaultBlackKeySizeX = 16;
    static constexpr float ZoomMinX = 0.5f;
    static constexpr float ZoomMaxX = 2.5f;
    static constexpr int32_t TouchPoints = 10;

    enum class TouchEventMode { Press = 0, Release = 1, Move = 2 };

    explicit Piano(const ControlContext& ctx);

    int32_t WhiteKeySizeX() const { return whiteKeySizeX; }
    int32_t BlackKeySizeX() const { return blackKeySizeX; }
    int32_t OctaveSizeX() const { return octaveSizeX; }
    int32_t VirtualSizeX() const { return virtualSizeX; }
    int32_t ScrollX() const { return scrollX; }
    float ZoomX() const { return zoomX; }

    void UpdateZoomStuff(bool centre);
    void SetZoomX(float z);
    void ZoomXAtLocation(int32_t x, float factor);
    static float ClampZoomX(float z);
    void SetScrollX(int32_t x);

    static bool IsBlackKey(int32_t key);
    Rectangle GetKeyRectangle(int32_t octave, int32_t key) const;
    Rectangle GetKeyRectangle(int32_t noteValue) const;
    // The gap above E-F (which 0) or B-C (which 1) where no black key hangs.
    Rectangle GetPanRectangle(int32_t octave, int32_t which) const;
    bool IsPointInPanRectangle(Point p) const;
    int32_t GetPianoNote(Point p) const;

    void TryPressNote(int32_t touch, int32_t note);
    void ReleaseNote(int32_t touch);
    void ProcessPianoTouch(Point p, int32_t touch, TouchEventMode mode);
    int32_t NumValidTouches() const;
    int32_t TouchNote(int32_t touch) const { return touchNotes[size_t(touch)]; }
    void HighlightPianoNote() {}

    void OnRender(GraphicsBase& g) override;
    void RenderPiano(GraphicsBase& g, const Instrument* instrument);

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnResize(ResizeEventArgs& e) override;

private:
    void DesktopPlay(PointerEventArgs& e, CaptureOperationState state);
    void DesktopPan(PointerEventArgs& e, CaptureOperationState state);
    int32_t WhiteKeyIndex(int32_t key) const { return key <= 4 ? key / 2 : (key - 5) / 2 + 3; }

    int32_t whiteKeySizeX = 0;
    int32_t blackKeySizeX = 0;
    int32_t octaveSizeX = 0;
    int32_t virtualSizeX = 0;
    int32_t scrollX = 0;
    // Touch bookkeeping; never set by this platform's window, so the grab
    // handles always show.
    int32_t pianoCaptureCookie = -1;
    int32_t lastPanX = 0;
    float zoomX = 2.25f;
    float imageScale = 1.0f;
    std::array<int32_t, TouchPoints> touchNotes;
    TextureAtlasRef bmpMobilePianoDrag;
    CaptureOperation desktopPan;
    CaptureOperation desktopPlay;
};

} // namespace ostra
