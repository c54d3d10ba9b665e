/*
 * Removes unneeded patterns and curves from the live project before it is stored, then stamps the
 * tracks that changed. PrepareProjectForStorage decides who handles the write lock,
 * CleanupAllTracks walks songs, channels and tracks, and CleanupTrackForStorage reports whether a
 * track lost anything.
 */
#include "model/project/StorageCleanup.h"

#include <vector>

#include "model/song/Channel.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/project/Project.h"
#include "model/song/Song.h"
#include "model/song/Track.h"

namespace ostra {

namespace {

// A note may have no curve list at all, which counts the same as an empty one.
size_t CurveCount(const Note& note)
{
    return note.ParameterCurves() ? note.ParameterCurves()->size() : 0;
}

bool CleanupUselessCurves(Track& track)
{
    const auto* channel = dynamic_cast<const InstrumentChannel*>(track.GetChannel());
    // Notes with curves are looked for only in piano roll tracks on an instrument channel, because
    // the channel is needed to judge each curve; other tracks report no change.
    if (!channel || !dynamic_cast<PianoRollTrack*>(&track))
        return false;
    bool changed = false;
    for (const auto& pattern : track.Patterns()) {
        auto* pianoRoll = dynamic_cast<PianoRollPattern*>(pattern.get());
        if (!pianoRoll)
            continue;
        for (const auto& note : pianoRoll->Notes()) {
            const size_t before = CurveCount(*note);
            note->CleanupUselessCurves(channel);
            // The cleanup call's result is not used, so a change is recognised by a smaller count,
            // and one changed note is enough to mark the whole track.
            changed |= CurveCount(*note) != before;
        }
    }
    return changed;
}

} // namespace

bool CleanupTrackForStorage(Track& track)
{
    const size_t patternsBefore = track.Patterns().size();
    // Unused patterns go first, so the curve pass does not visit notes that are about to
    // disappear.
    track.DeleteUnusedPatterns();
    const bool patternsChanged = track.Patterns().size() != patternsBefore;
    // Stored in a local before the test below, since calling it inside the || would skip the
    // curves whenever a pattern had been removed.
    const bool curvesChanged = CleanupUselessCurves(track);
    return patternsChanged || curvesChanged;
}

namespace {

std::vector<Track*> CleanupAllTracks(Project& project)
{
    std::vector<Track*> changed;
    for (const auto& song : project.Songs())
        for (const auto& channel : song->Channels())
            for (const auto& track : channel->Tracks())
                if (CleanupTrackForStorage(*track))
                    changed.push_back(track.get());
    return changed;
}

void StampNewVersions(const std::vector<Track*>& tracks)
{
    for (Track* track : tracks)
        track->IncrementPlayerVersion();
}

} // namespace

int PrepareProjectForStorage(Project& project)
{
    std::vector<Track*> changed;
    if (project.IsPlayerWriteLockHeld()) {
        // Inside an edit: the editor releases the lock, so stamp now.
        changed = CleanupAllTracks(project);
        StampNewVersions(changed);
    } else {
        project.LockPlayerWrite(true);
        try {
            changed = CleanupAllTracks(project);
        } catch (...) {
            project.UnlockPlayerWrite([&] { StampNewVersions(changed); });
            throw;
        }
        // The stamping is handed to the unlock call so that it happens before the lock is
        // released.
        project.UnlockPlayerWrite([&] { StampNewVersions(changed); });
    }
    return int(changed.size());
}

} // namespace ostra
