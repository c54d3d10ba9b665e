#pragma once
// A keyboard on its side, lowest note at the bottom, that scrolls with the
// note grid beside it: its parent scroll container gives the vertical
// scroll and the total height, the subclass the height of one note row.
#include <cstdint>

#include "controls/ClippedControl.h"
#include "controls/capture/CaptureOperation.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"
#include "render/types/Rectangle.h"

namespace ostra {

class Instrument;
class ScrollContainer;

class VerticalPiano : public ClippedControl {
public:
    static inline LocalizedString PlayPianoTooltip;
    static inline LocalizedString VerticalZoomTooltip;
    static inline LocalizedString PanTooltip;
    static const LocalizedTexts Texts;

    explicit VerticalPiano(const ControlContext& ctx);

    virtual int32_t NoteSizeY() const { return 12; }
    // Octaves first up to (not including) bound.
    virtual void GetMinMaxVisibleOctave(int32_t& first, int32_t& bound) const
    {
        first = 0;
        bound = 10;
    }

    int32_t OctaveSizeY() const { return 12 * NoteSizeY(); }
    int32_t BlackKeySizeY() const { return NoteSizeY() * 14 / 12; }
    int32_t WhiteKeySizeY() const { return NoteSizeY() * 20 / 12; }
    int32_t BlackKeySizeX() const { return Width() * 9 / 15; }
    ScrollContainer* ParentScrollContainer() const;

    Rectangle GetKeyRectangle(int32_t octave, int32_t key) const;
    Rectangle GetKeyRectangle(int32_t noteValue) const;
    int32_t GetWhiteKeyBaseY(int32_t octave, int32_t key) const;
    int32_t GetNextWhiteKeyBaseY(int32_t octave, int32_t key) const;
    int32_t GetPianoNote(Point p) const;
    int32_t LastPlayNote() const { return lastPlayNote; }

    void OnRender(GraphicsBase& g) override;
    void RenderPiano(GraphicsBase& g, const Instrument* instrument);

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void PlayPiano(PointerEventArgs& e, CaptureOperationState state);

private:
    // Bottom edge of octave o in this control's pixels.
    int32_t OctaveBaseY(int32_t octave) const;

    int32_t lastPlayNote = -1;
    CaptureOperation playPiano;
};

} // namespace ostra
