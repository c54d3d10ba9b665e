// Touch input where the platform delivers it: a tap selects or creates, a
// double tap opens, two fingers zoom about the pointer and pan with it.
#include "app/OstraStudio.h"
#include "editors/sequencer/SequencerViewport.h"
#include "model/song/Track.h"

namespace ostra {

void Sequencer::Viewport::OnTouchClick(PointerEventArgs& e)
{
    if (e.Handled() || !sequencer.song)
        return;
    PatternHit hit;
    const bool inside = GetTrackAndPatternForPosition(e.Position(), hit);
    if (inside && hit.HasInstance()) {
        sequencer.ClearSelection(true);
        sequencer.AddPatternInstanceToSelection(hit.key);
        return;
    }
    if (inside && !sequencer.AnyPatternsSelected()) {
        CreateSinglePatternAndInstance(*hit.track, hit.bar);
        return;
    }
    if (!inside && hit.row >= 0 && hit.bar >= 0)
        if (OstraStudio* app = sequencer.App())
            app->DisplayNotification(Sequencer::ChannelNoTracksWarning.Value());
    sequencer.ClearSelection(true);
}

void Sequencer::Viewport::OnTouchDoubleClick(PointerEventArgs& e)
{
    PatternHit hit;
    OstraStudio* app = sequencer.App();
    if (!app || !sequencer.song || !GetTrackAndPatternForPosition(e.Position(), hit) || !hit.HasInstance())
        return;
    sequencer.ClearSelection(true);
    sequencer.AddPatternInstanceToSelection(hit.key);
    app->StartEditTrack(hit.track, hit.bar);
}

void Sequencer::Viewport::OnTouchScaleBegin(PointerEventArgs& e)
{
    StartCaptureOperation(e, &mobileZoom);
    e.MarkHandled();
}

void Sequencer::Viewport::MobileZoom(PointerEventArgs& e)
{
    sequencer.ZoomXAtLocation(e.X(), e.TouchScale());
    // The content follows the fingers.
    sequencer.SetScrollX(sequencer.ScrollX() - (e.X() - Control::captureLastPointerPos.x));
}

} // namespace ostra
