/*
 * Edits, searches, copies, hashes and serializes the notes of a piano-roll pattern. Insertion and
 * exact lookup share one binary search over tick and value, so they work only while the list is
 * sorted; AddNote keeps that order and loading restores it. Loading also drops the owning track's
 * cached carried notes, because they were derived from the earlier list.
 */
#include "model/song/PianoRollPattern.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

#include "model/base/Fnv.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/PianoRollTrack.h"
#include "model/project/ProjectBuffer.h"
#include "model/project/ProjectHashBuffer.h"
#include "platform/Utils.h"

namespace ostra {

int PianoRollPattern::SearchTickAndValue(int32_t tick, int32_t value, bool& found) const
{
    found = false;
    return Utils::BinarySearch(
        notes_, [tick, value](const std::unique_ptr<Note>& note) { return note->CompareTickAndValue(tick, value); },
        found);
}

int32_t PianoRollPattern::AddNote(std::unique_ptr<Note> note)
{
    bool found;
    // Adding one turns the search result into an insert position, so a miss has to yield the index
    // just before the gap, or -1 at the front. A note equal in tick and value goes after the match
    // found.
    const int32_t index = SearchTickAndValue(note->Tick(), note->Value(), found) + 1;
    notes_.insert(notes_.begin() + index, std::move(note));
    return index;
}

int32_t PianoRollPattern::CreateNote(int32_t value, int32_t tick, int32_t duration)
{
    return AddNote(std::make_unique<Note>(value, tick, duration));
}

// Looks up by tick and value, not by identity, and does not report a miss, so the note has to be
// in the pattern.
int32_t PianoRollPattern::FindNoteIndex(const Note& note) const
{
    bool found;
    return SearchTickAndValue(note.Tick(), note.Value(), found);
}

// Matches by address and destroys the note, so the pointer must not be used afterwards. A note
// that is not in the pattern changes nothing.
void PianoRollPattern::DeleteNote(const Note* note)
{
    std::erase_if(notes_, [note](const std::unique_ptr<Note>& own) { return own.get() == note; });
}

void PianoRollPattern::DeleteNoteAt(int32_t index)
{
    if (index < 0 || size_t(index) >= notes_.size())
        throw std::out_of_range("note index");
    notes_.erase(notes_.begin() + index);
}

void PianoRollPattern::SortNotes()
{
    std::sort(notes_.begin(), notes_.end(),
              [](const auto& a, const auto& b) { return Note::TickAndValueComparer(*a, *b) < 0; });
}

// For an empty pattern this returns false and leaves min at Note::MaxValue and max at
// Note::MinValue, so test the result before using them.
bool PianoRollPattern::GetMinMaxNoteValue(int32_t& min, int32_t& max) const
{
    min = Note::MaxValue;
    max = Note::MinValue;
    for (const auto& note : notes_) {
        min = std::min(min, note->Value());
        max = std::max(max, note->Value());
    }
    return !notes_.empty();
}

// Scans from the front because notes are sorted by start, not by the range they cover. The first
// match wins, and a note no longer counts at its TickEnd.
Note* PianoRollPattern::FindNotePlayingAt(int32_t tick, int32_t value, int32_t& index) const
{
    for (size_t i = 0; i < notes_.size(); ++i) {
        const Note& note = *notes_[i];
        if (note.Value() == value && note.Tick() <= tick && tick < note.TickEnd()) {
            index = int32_t(i);
            return notes_[i].get();
        }
    }
    index = -1;
    return nullptr;
}

// On a miss index still receives the raw search result, so only the returned pointer tells whether
// a note was found.
Note* PianoRollPattern::FindNoteAt(int32_t tick, int32_t value, int32_t& index) const
{
    bool found;
    index = SearchTickAndValue(tick, value, found);
    return found ? notes_[size_t(index)].get() : nullptr;
}

void PianoRollPattern::RemoveDuplicatedNotes()
{
    std::set<std::pair<int32_t, int32_t>> seen;
    // Walking backwards keeps the indices still to visit valid after an erase. Among notes sharing
    // tick and value, the one latest in the list stays.
    for (size_t i = notes_.size(); i-- > 0;) {
        if (!seen.emplace(notes_[i]->Tick(), notes_[i]->Value()).second)
            notes_.erase(notes_.begin() + std::ptrdiff_t(i));
    }
}

Pattern* PianoRollPattern::Clone(ostra::Track& target) const
{
    PianoRollTrack* track = target.AsPianoRoll();
    if (!track)
        throw std::invalid_argument("a piano-roll pattern can only be cloned into a piano-roll track");
    // The target track creates the copy and may refuse, in which case no note has been cloned yet.
    PianoRollPattern* copy = track->CreatePianoRollPattern();
    if (!copy)
        return nullptr;
    for (const auto& note : notes_)
        copy->AddNote(note->Clone());
    return copy;
}

int32_t PianoRollPattern::GetComparisonHash(bool minimal, ProjectBufferFlags flags)
{
    if (minimal) {
        uint32_t hash = fnv::Init32;
        for (const auto& note : notes_)
            hash = fnv::FNV32(note->GetMinimalHash(), hash);
        return int32_t(hash);
    }
    ProjectHashBuffer& buffer = ProjectHashBuffer::GetThreadHashBuffer();
    // The buffer is reused between calls, so it has to be reset before hashing.
    buffer.Reset(flags);
    Serialize(buffer);
    return buffer.Hash();
}

void PianoRollPattern::Serialize(ProjectBuffer& buffer)
{
    Pattern::Serialize(buffer);
    const auto* channel = Track() ? dynamic_cast<const InstrumentChannel*>(Track()->GetChannel()) : nullptr;
    buffer.InitializeList(notes_, [&](Note& note) { note.Serialize(buffer, channel); });
    if (!buffer.IsReading())
        return;
    // Searches assume the order; a damaged file may not keep it.
    if (!std::is_sorted(notes_.begin(), notes_.end(),
                        [](const auto& a, const auto& b) { return Note::TickAndValueComparer(*a, *b) < 0; }))
        std::stable_sort(notes_.begin(), notes_.end(),
                         [](const auto& a, const auto& b) { return Note::TickAndValueComparer(*a, *b) < 0; });
    if (Track())
        Track()->InvalidateCumulativeCache(this);
    // Other reads keep notes that share tick and value.
    if (buffer.IsForStorage())
        RemoveDuplicatedNotes();
}

} // namespace ostra
