/*
 * Ties the keyboard strip to its editor: visible octaves, instrument and playhead are read from
 * the PianoRoll on demand, and wheel zoom is sent back to it, so the strip keeps no view state of
 * its own.
 */
#include "editors/pianoroll/PianoRollPiano.h"

#include <algorithm>

#include "editors/pianoroll/PianoRollViewport.h"
#include "model/song/InstrumentChannel.h"
#include "platform/settings/Settings.h"

namespace ostra {

PianoRoll::PianoRollPiano::PianoRollPiano(const ControlContext& ctx, PianoRoll& editor)
    : VerticalPiano(ctx), pianoRoll(editor)
{
}

void PianoRoll::PianoRollPiano::GetMinMaxVisibleOctave(int32_t& first, int32_t& bound) const
{
    int32_t firstBar = 0, lastBar = 0;
    pianoRoll.GetViewport().GetVisibleArea(first, bound, firstBar, lastBar);
    first = std::clamp(first, 0, 9);
    bound = std::clamp(bound, 0, 9);
}

void PianoRoll::PianoRollPiano::OnMouseWheel(PointerEventArgs& e)
{
    if (e.Handled())
        return;
    const float factor = Settings::MouseWheelSpeedFactor();
    // Scrolling down uses the reciprocal, so one step each way cancels out: 1.25 times 0.8 is 1.
    pianoRoll.ZoomYAtLocation(e.Y(), e.ScrollY() >= 0 ? factor : 1.0f / factor);
    e.MarkHandled();
}

void PianoRoll::PianoRollPiano::OnRender(GraphicsBase& g)
{
    const InstrumentChannel* channel = pianoRoll.Channel();
    RenderPiano(g, channel ? channel->GetInstrument() : nullptr);
    pianoRoll.RenderPlayHead(g, false, Height(), Width());
}

} // namespace ostra
