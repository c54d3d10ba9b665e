/*
 * Turns the two zoom factors into the sizes the piano roll draws with: row and octave height,
 * ticks per pixel and the virtual extent. Both setters store a snapped factor and run
 * UpdateZoomStuff, which also sets the scroll again. The methods that zoom around a position
 * therefore read their anchor first, then zoom, then scroll to put it back.
 */
#include <algorithm>
#include <cmath>

#include "editors/frame/TimeZoom.h"
#include "editors/pianoroll/PianoRoll.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/song/Song.h"
#include "platform/Utils.h"
#include "render/DpiScaling.h"

namespace ostra {

namespace {

// One sixteenth of an octave of zoom per step.
constexpr float ZoomStep = 1.0f / 16.0f;

int32_t RoundHalfEven(double v) { return int32_t(std::nearbyint(v)); }

} // namespace

void PianoRoll::SetZoomX(float z)
{
    // Snapping can move the factor, so it is clamped again to stay within the limits.
    zoomX = std::clamp(Utils::SnapZoomToFactor(std::clamp(z, ZoomMinX, ZoomMaxX), ZoomStep), ZoomMinX, ZoomMaxX);
    UpdateZoomStuff();
    MarkDirty();
}

void PianoRoll::SetZoomY(float z)
{
    zoomY = std::clamp(Utils::SnapZoomToFactor(std::clamp(z, ZoomMinY, ZoomMaxY), ZoomStep), ZoomMinY, ZoomMaxY);
    UpdateZoomStuff();
    MarkDirty();
}

void PianoRoll::ZoomXAtLocation(int32_t x, float factor)
{
    const double tick = TickUnderColumn(x, ScrollX(), ticksPerPixel);
    SetZoomX(factor * zoomX);
    SetScrollX(ScrollPuttingTickAtColumn(tick, x, ticksPerPixel));
}

void PianoRoll::ZoomYAtLocation(int32_t y, float factor)
{
    // Taken before the zoom changes them. With y 100, scroll 500 and the height going from 1296 to
    // 2592, the new scroll is 600 / 1296 * 2592 - 100 = 1100.
    const double s = ScrollY(), v = std::max(VirtualSizeY(), 1);
    SetZoomY(factor * zoomY);
    SetScrollY(RoundHalfEven((y + s) / v * VirtualSizeY() - y));
}

void PianoRoll::ReapplyZoomAndScroll()
{
    SetZoomX(zoomX);
    SetZoomY(zoomY);
    SetScrollX(ScrollX());
    SetScrollY(ScrollY());
}

void PianoRoll::UpdateZoomStuff()
{
    const float scale = Dpi().Window();
    // At zoom 1 and scale 1 a row is 12 pixels, an octave 144 and the virtual height 1296.
    noteSizeY = std::max(RoundHalfEven(double(zoomY) * 12.0 * double(scale)), 1);
    octaveSizeY = 12 * noteSizeY;
    ticksPerPixel = 1.0 / (double(scale) * double(zoomX));
    if (ostra::Song* song = Song(); song && viewport) {
        const int32_t end = int32_t(viewport->TickToPixelX(song->LengthInTicks(), false));
        SetVirtualSizeX(SongVirtualWidth(end, viewport->Width()));
        SetScrollX(ScrollX());
    }
    SetVirtualSizeY(108 * noteSizeY);
    SetScrollY(ScrollY());
}

float PianoRoll::TickToViewportPixelX(int32_t tick, bool applyScroll) const
{
    return viewport->TickToPixelX(tick, applyScroll);
}

int32_t PianoRoll::ViewportPixelXToTick(int32_t x, bool applyScroll, bool clampToSong, SnapMode mode) const
{
    return viewport->PixelXToTick(x, applyScroll, clampToSong, mode);
}

int32_t PianoRoll::ViewportPixelYToNoteValue(int32_t y, bool applyScroll) const
{
    return viewport->PixelYToNoteValue(y, applyScroll, true);
}

} // namespace ostra
