/*
 * Holds the conversions between ticks, pixels, rows and tracks. UpdateZoomStuff derives the scale
 * from the zoom and sizes the scrollable area, while UpdateRowMap rebuilds the tables behind every
 * lookup of a track by row or id. Those tables hold positions in the song's lists, so they have to
 * be rebuilt whenever channels or tracks change; RecreateControls does this before the track list
 * makes its controls.
 */
#include <algorithm>
#include <cmath>

#include "app/OstraStudio.h"
#include "controls/capture/CaptureOperation.h"
#include "editors/sequencer/Sequencer.h"
#include "editors/sequencer/SequencerTimeline.h"
#include "editors/sequencer/SequencerTrackList.h"
#include "editors/sequencer/SequencerViewport.h"
#include "model/song/Channel.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "platform/ZoomSnapping.h"
#include "platform/settings/Settings.h"
#include "render/DpiScaling.h"

namespace ostra {

float Sequencer::ClampZoomX(float zoom) { return std::clamp(zoom, ZoomMinX, ZoomMaxX); }

void Sequencer::SetZoomX(float zoom)
{
    zoomX = SnapZoomToFactor(ClampZoomX(zoom));
    UpdateZoomStuff();
    MarkDirty();
}

void Sequencer::UpdateZoomStuff()
{
    // The scale is set even without a song, as the conversions divide by it. A DPI factor of 2 and
    // a zoom of 0.05 give 0.1 pixels per tick, or 10 ticks per pixel.
    pixelsPerTick = double(Dpi().Window()) * double(zoomX);
    ticksPerPixel = 1.0 / pixelsPerTick;
    if (!song)
        return;
    const int32_t viewWidth = viewport ? viewport->Width() : 0;
    // A quarter of the view is added after the song: 19200 ticks at 10 ticks per pixel in a view
    // of 800 give 1920 + 200 = 2120.
    SetVirtualSizeX(int32_t(double(song->LengthInTicks()) / ticksPerPixel) + int32_t(std::ceil(viewWidth * 0.25)));
    SetScrollX(ScrollX());
    SetVirtualSizeY((song->GetTotalNumTracks(true) + 1) * trackSizeY);
    SetScrollY(ScrollY());
    if (trackList)
        trackList->UpdateVerticalSize();
}

void Sequencer::ZoomXAtLocation(int32_t x, float factor)
{
    // Scaled by the ratio of the zooms, not of the virtual widths: the
    // widths carry a fixed tail after the song, which would let the tick
    // under the pointer drift by a part of that tail on every step.
    const int32_t s0 = ScrollX();
    const double z0 = zoomX;
    SetZoomX(factor * zoomX);
    // Uses the zoom actually reached, which clamping and snapping may have changed from the one
    // asked for. With the pointer at 100, a scroll of 300 and the zoom doubled, the new scroll is
    // 400 * 2 - 100 = 700.
    SetScrollX(int32_t(std::nearbyint(double(x + s0) * (double(zoomX) / z0) - x)));
}

int32_t Sequencer::TickToPixelX(int32_t tick) const { return int32_t(tick / ticksPerPixel) - ScrollX(); }

// Fractions are cut off in both directions, so a round trip can lose ticks: at 10 ticks per pixel
// without scroll, tick 1999 becomes pixel 199 and returns as 1990.
int32_t Sequencer::PixelXToTick(int32_t x) const { return int32_t((x + ScrollX()) * ticksPerPixel); }

int32_t Sequencer::GetPlayheadRenderTick() const
{
    if (timeline && timeline->IsDraggingPlayhead())
        return timeline->PlayheadDragTick();
    OstraStudio* app = App();
    return app && app->SongPlayer() ? app->SongPlayerDisplayPositionTick() : 0;
}

void Sequencer::EnsureSeekBarVisible()
{
    OstraStudio* app = App();
    if (!followMode || !song || !app || !app->SongPlayer() || !app->IsPlaying() || IsPanning())
        return;
    // While the pointer is captured by the sequencer or a control inside it, the view must not
    // scroll away beneath the gesture.
    if (Control::captureOperation && Control::captureControl &&
        (Control::captureControl == this || Control::captureControl->IsInContainer(this)))
        return;
    const int32_t playTick = app->SongPlayerDisplayPositionTick();
    // Keeps the playhead at a fixed share of the view. At pixel 1500 in a view of 800 with a share
    // of 0.5, the scroll becomes 1100.
    SetScrollX(int32_t(playTick / ticksPerPixel) - int32_t(viewport->Width() * Settings::FollowPercent));
}

void Sequencer::UpdateRowMap()
{
    rowToChannelTrackMap.clear();
    trackIdToRowMap.clear();
    if (!song)
        return;
    const auto& channels = song->Channels();
    for (int32_t c = 0; c < int32_t(channels.size()); ++c) {
        const auto& tracks = channels[size_t(c)]->Tracks();
        if (tracks.empty()) {
            // A channel without tracks takes a row marked -1 and gets no id entry. Channels with
            // 2, 0 and 1 tracks give the rows (0, 0), (0, 1), (1, -1) and (2, 0).
            rowToChannelTrackMap.emplace_back(c, -1);
            continue;
        }
        for (int32_t t = 0; t < int32_t(tracks.size()); ++t) {
            trackIdToRowMap[tracks[size_t(t)]->Id()] = int32_t(rowToChannelTrackMap.size());
            rowToChannelTrackMap.emplace_back(c, t);
        }
    }
}

// Null covers both a row out of range and the row of a channel without tracks, so callers have to
// test for it.
Track* Sequencer::RowTrack(int32_t row) const
{
    if (!song || !IsValidRowIndex(row))
        return nullptr;
    const auto [channel, track] = rowToChannelTrackMap[size_t(row)];
    if (track < 0)
        return nullptr;
    return song->Channels()[size_t(channel)]->Tracks()[size_t(track)].get();
}

int32_t Sequencer::GetRowForTrack(const Track* track) const
{
    auto it = track ? trackIdToRowMap.find(track->Id()) : trackIdToRowMap.end();
    return it == trackIdToRowMap.end() ? -1 : it->second;
}

bool Sequencer::IsValidTick(int32_t tick) const { return song && tick >= 0 && tick < song->LengthInTicks(); }

Track* Sequencer::FindTrack(int32_t id) const
{
    auto it = trackIdToRowMap.find(id);
    return it == trackIdToRowMap.end() ? nullptr : RowTrack(it->second);
}

// The result points into the track's list and must not be kept across insertions or deletions
// there. A stale key whose index is still in range yields whichever instance now has that index.
PatternInstance* Sequencer::GetPatternInstance(uint64_t key) const
{
    Track* track = FindTrack(InstanceKeyTrackId(key));
    const int32_t index = InstanceKeyIndex(key);
    if (!track || index < 0 || index >= int32_t(track->PatternInstances().size()))
        return nullptr;
    return &track->PatternInstances()[size_t(index)];
}

void Sequencer::GetVisibleViewport(int32_t& firstRow, int32_t& lastRow, int32_t& firstBar, int32_t& lastBar) const
{
    viewport->GetVisibleArea(firstRow, lastRow, firstBar, lastBar);
}

void Sequencer::RecreateControls(const void* blinkObject)
{
    UpdateZoomStuff();
    UpdateRowMap();
    if (Control* panel = trackList->RecreateControls(blinkObject))
        EnsureControlVisible(panel);
    MarkDirty();
}

} // namespace ostra
