// A paint stroke across the lane: each step gives the nearest notes at both
// ends of the pointer's path the ends' heights, and the notes between them
// heights on the straight line joining the two. The stroke is one undo step.
#include <cstdlib>
#include <limits>

#include "app/OstraStudio.h"
#include "editors/frame/EditorUtils.h"
#include "editors/frame/SnapMode.h"
#include "editors/pianoroll/PianoRollParamEditor.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Note.h"
#include "model/song/NoteIterator.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

namespace {

// Keeps the notes at the smallest distance seen so far.
void Compete(std::vector<Note*>& list, int32_t& best, int32_t distance, Note* note)
{
    // The empty test makes the first note win whatever best holds, which matters because callers
    // start it at 0. Distances 40, 24, 24, 30 end with best 24 and two notes, so all notes of a
    // chord are kept.
    if (list.empty() || distance < best) {
        list.clear();
        best = distance;
    }
    if (distance == best)
        list.push_back(note);
}

} // namespace

// An unfiltered stroke accepts any note; a filtered one accepts only selected notes.
bool PianoRoll::ParamEditor::IsEligible(PatternNoteIndex location, bool filtered) const
{
    return !filtered || pianoRoll.IsNoteSelected(location);
}

// Leaves the notes in tmpNotesR and tmpNotesL, which the next call overwrites. A distance means
// something only if its list is not empty, since 0 is also the starting value. The instance under
// the tick is searched first, then its neighbours outwards on each side that is still empty.
void PianoRoll::ParamEditor::FindNearestNotes(int32_t t, bool filtered, int32_t& dR, int32_t& dL)
{
    tmpNotesR.clear();
    tmpNotesL.clear();
    dR = dL = 0;
    PianoRollTrack& track = *pianoRoll.Track();
    const auto& instances = track.PatternInstances();
    const int32_t count = int32_t(instances.size());
    auto notesOf = [&](int32_t i) -> const auto& {
        return static_cast<PianoRollPattern*>(instances[size_t(i)].Pattern)->Notes();
    };
    const int32_t containing = track.FindPatternInstanceIndexAtTick(t, PatternSearchMode::FailIfNotFound);
    int32_t next = 0, previous = -1;
    if (containing >= 0) {
        const int32_t s = track.GetPatternInstanceStartTick(containing);
        const int32_t length = track.GetPatternInstanceLengthInTick(containing);
        const auto& notes = notesOf(containing);
        // Notes at or past the instance's length are cut off and can't be painted. The same limit
        // applies in both searches below.
        for (int32_t k = 0; k < int32_t(notes.size()) && notes[size_t(k)]->Tick() < length; k++) {
            if (!IsEligible(PatternNoteIndex(containing, k), filtered))
                continue;
            const int32_t start = s + notes[size_t(k)]->Tick();
            // A note starting exactly at the tick counts as right, with distance 0.
            if (start >= t)
                Compete(tmpNotesR, dR, start - t, notes[size_t(k)].get());
            else
                Compete(tmpNotesL, dL, t - start, notes[size_t(k)].get());
        }
        next = containing + 1;
        previous = containing - 1;
    } else {
        // In a gap between instances, the right search starts at the next instance and the left
        // one just before it. With nothing to the right, next becomes count, which skips the right
        // search and starts the left one at the last instance.
        next = track.FindPatternInstanceIndexAtTick(t, PatternSearchMode::NextIfNotFound);
        if (next < 0)
            next = count;
        previous = next - 1;
    }
    // Instances are in time order, so the first one with an eligible note holds the nearest and
    // the search can stop there.
    for (int32_t i = next; tmpNotesR.empty() && i < count; i++) {
        const auto& notes = notesOf(i);
        const int32_t s = track.GetPatternInstanceStartTick(i);
        const int32_t length = track.GetPatternInstanceLengthInTick(i);
        for (int32_t k = 0; k < int32_t(notes.size()) && notes[size_t(k)]->Tick() < length; k++) {
            if (!IsEligible(PatternNoteIndex(i, k), filtered))
                continue;
            const int32_t start = s + notes[size_t(k)]->Tick();
            // Starts only grow from here on, so once one note is found, only others at the same
            // tick can still join it.
            if (!tmpNotesR.empty() && start - t != dR)
                break;
            Compete(tmpNotesR, dR, start - t, notes[size_t(k)].get());
        }
    }
    for (int32_t i = previous; tmpNotesL.empty() && i >= 0; i--) {
        const auto& notes = notesOf(i);
        const int32_t s = track.GetPatternInstanceStartTick(i);
        const int32_t length = track.GetPatternInstanceLengthInTick(i);
        int32_t last = -1;
        // Going backwards has to begin at the last eligible note inside the instance's length,
        // which this forward pass finds.
        for (int32_t k = 0; k < int32_t(notes.size()) && notes[size_t(k)]->Tick() < length; k++)
            if (IsEligible(PatternNoteIndex(i, k), filtered))
                last = k;
        for (int32_t k = last; k >= 0; k--) {
            if (!IsEligible(PatternNoteIndex(i, k), filtered))
                continue;
            const int32_t start = s + notes[size_t(k)]->Tick();
            // Walking down from that note, the first different start is farther away, so only the
            // notes of the last chord are collected.
            if (!tmpNotesL.empty() && t - start != dL)
                break;
            Compete(tmpNotesL, dL, t - start, notes[size_t(k)].get());
        }
    }
}

// Each call paints the path from lastPaintPos to the pointer, so a fast stroke leaves no gaps
// between two updates. The transaction opened at the start covers the whole track, because a
// stroke can cross several patterns, and stays open until the ending call.
void PianoRoll::ParamEditor::PaintValues(PointerEventArgs& e, CaptureOperationState state)
{
    OstraStudio* app = OstraStudio::StaticInstance;
    UndoRedoManager* undo = app ? app->UndoRedoManager() : nullptr;
    PianoRollTrack* track = pianoRoll.Track();
    ostra::Song* song = pianoRoll.Song();
    if (!undo || !track || !song || !song->Project() || !pianoRoll.NoteParam())
        return;
    Project& project = *song->Project();
    if (state == CaptureOperationState::Starting) {
        lastPaintPos = e.Position();
        undo->BeginTransaction(TransactionScope::Track, track->Id());
    }
    // As soon as any note is selected, the stroke touches selected notes only.
    const bool filtered = pianoRoll.AnyNotesSelected();
    const Viewport& grid = pianoRoll.GetViewport();
    Point ends[2] = {lastPaintPos, e.Position()};
    int32_t ticks[2] = {grid.PixelXToTick(ends[0].x, true, false, SnapMode::Off),
                        grid.PixelXToTick(ends[1].x, true, false, SnapMode::Off)};
    // Ordered left to right, so that tick differences along the path are positive, also for a
    // stroke to the left. Positions and ticks are swapped together to keep each height with its
    // tick.
    if (ticks[1] < ticks[0]) {
        std::swap(ends[0], ends[1]);
        std::swap(ticks[0], ticks[1]);
    }
    // Straight up or down only the previous position counts.
    const int32_t pointCount = ticks[0] == ticks[1] ? 1 : 2;
    if (pointCount == 1)
        ends[0] = lastPaintPos;
    // These start values let the first note set both bounds. If both ends find notes at the same
    // tick, the bounds stay equal and nothing is painted between them.
    int32_t minTick = std::numeric_limits<int32_t>::max();
    int32_t maxTick = std::numeric_limits<int32_t>::min();
    for (int32_t i = 0; i < pointCount; i++) {
        int32_t dR = 0, dL = 0;
        FindNearestNotes(ticks[i], filtered, dR, dL);
        if (tmpNotesR.empty() && tmpNotesL.empty()) {
            // No eligible note anywhere on the track: the stroke leaves no step.
            if (state == CaptureOperationState::Ending)
                undo->AbortTransaction();
            return;
        }
        // Ties go right.
        const bool right = !tmpNotesR.empty() && (tmpNotesL.empty() || dR <= dL);
        // The start tick of the chosen notes: from tick 100 with 20 to the right and 30 to the
        // left it is 120.
        const int32_t noteTick = right ? ticks[i] + dR : ticks[i] - dL;
        minTick = std::min(minTick, noteTick);
        maxTick = std::max(maxTick, noteTick);
        // The height is that of the path's end, not of the note, so all notes of a chord there get
        // the same value.
        const float value = SnapParameterValue(PixelYToParameterValue(float(ends[i].y), true));
        project.LockPlayerWrite();
        for (Note* note : right ? tmpNotesR : tmpNotesL)
            pianoRoll.SetNoteActiveParameterValue(*note, value);
        StampTrack();
    }
    // The notes at the two bounds have their values already; what remains are the notes strictly
    // between them.
    if (minTick < maxTick)
        PaintBetween(ends[0], ticks[0], ends[1], ticks[1], minTick, maxTick, filtered);
    if (state == CaptureOperationState::Ending)
        undo->EndTransaction();
    lastPaintPos = e.Position();
    MarkDirty();
}

// Interpolates by the pointer's ticks, not by the notes at the bounds. From y 100 at tick 0 to y
// 200 at tick 400, a note at tick 100 has f = 0.25 and gets the value at y 125.
void PianoRoll::ParamEditor::PaintBetween(Point a, int32_t tickA, Point b, int32_t tickB, int32_t minTick,
                                          int32_t maxTick, bool filtered)
{
    PianoRollTrack& track = *pianoRoll.Track();
    pianoRoll.Song()->Project()->LockPlayerWrite();
    for (NoteIterator it(track, minTick, maxTick, NoteIteratorFlags::None); !it.Done(); it.Next()) {
        const int32_t start = it.Tick();
        // The bounds themselves are left out, so the values just set at the path's ends aren't
        // overwritten.
        if (start <= minTick || start >= maxTick || !IsEligible(it.PatternNoteIndex(), filtered))
            continue;
        const float f = tickB == tickA ? 0.0f
                                       : std::clamp(float(start - tickA) / float(tickB - tickA), 0.0f, 1.0f);
        // Rounded to a whole pixel first, so these notes go through the same steps from pixel to
        // value as those at the ends.
        const float y = float(EditorUtils::Nearest(float(a.y) * (1.0f - f) + float(b.y) * f));
        pianoRoll.SetNoteActiveParameterValue(*it.Note(), SnapParameterValue(PixelYToParameterValue(y, true)));
    }
    StampTrack();
    track.InvalidateCumulativeCache(track.FindPatternInstanceIndexAtTick(minTick, PatternSearchMode::PreviousIfNotFound) -
                                    1);
}

// The closing half of every model edit here: the caller must already hold LockPlayerWrite, and
// this call releases it. The version increment is handed over as a callback to the unlock, so it
// belongs to the same guarded change. Track, song and project must not be null.
void PianoRoll::ParamEditor::StampTrack()
{
    PianoRollTrack* track = pianoRoll.Track();
    pianoRoll.Song()->Project()->UnlockPlayerWrite([track] { track->IncrementPlayerVersion(); });
}

} // namespace ostra
