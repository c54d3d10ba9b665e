/*
 * Captures and restores the state of one undo step. Saving and loading both run through the same
 * Serialize, which visits the listed objects, then the palette, then the application state, so the
 * two directions stay in step as long as that order is shared. Begin and End each take a snapshot,
 * and Undo and Redo pick the one to load. Objects are looked up by id on every pass, so no object
 * pointers are kept between snapshots.
 */
#include "model/project/Transaction.h"

#include <stdexcept>

#include "model/song/Channel.h"
#include "model/base/Compression.h"
#include "model/envelopes/Envelope.h"
#include "model/project/IAppStateSerializer.h"
#include "model/instruments/Instrument.h"
#include "model/base/Palette.h"
#include "model/song/Pattern.h"
#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleMap.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "model/samples/WaveTable.h"
#include "model/samples/WaveTableSet.h"

namespace ostra {

namespace {

// Turns a failed lookup into an exception that names the entry, so a stale id is reported instead
// of being dereferenced.
template <typename T>
T& Existing(T* object, const TransactionScopeAndId& entry)
{
    if (!object)
        throw std::out_of_range("undo step names an object that does not exist: " + entry.ToString());
    return *object;
}

[[noreturn]] void NotSnapshotable(const TransactionScopeAndId& entry)
{
    throw std::invalid_argument("undo step names no scope that can be snapshotted: " + entry.ToString());
}

} // namespace

Transaction::Transaction(Project* project, IAppStateSerializer* app, TransactionScopeList scopeAndIds,
                         TransactionFlags flags)
    : app_(app), project_(project), flags_(flags), scopeAndIds_(std::move(scopeAndIds))
{
    // Scope() and ObjectId() read the first entry without checking, so the list must never be
    // empty.
    if (scopeAndIds_.empty())
        throw std::invalid_argument("an undo step covers at least one object");
}

// Must run before the edit, because this snapshot is what Undo writes back.
void Transaction::Begin()
{
    stateBefore_ = CaptureState(blobsBefore_);
}

void Transaction::End()
{
    stateAfter_ = CaptureState(blobsAfter_);
}

// Needs only the before-snapshot, so it also works on a step that has not ended; the manager's
// RestoreTransaction depends on that.
void Transaction::Undo(bool serializeAppState)
{
    RestoreState(stateBefore_, blobsBefore_, serializeAppState);
}

void Transaction::Redo()
{
    if (!stateAfter_)
        throw std::logic_error("redo of an undo step that was not ended");
    RestoreState(*stateAfter_, blobsAfter_, true);
}

bool Transaction::ChangedNothing() const
{
    // Comparing compressed bytes is enough, as both snapshots were made by the same compressor at
    // the same level. A step that has not ended never counts as unchanged.
    if (!stateAfter_ || *stateAfter_ != stateBefore_)
        return false;
    // Blobs travel outside the bytes: an edit that only replaced sample data
    // leaves the bytes alone and changes only the side list.
    const BlobList none;
    // A missing side list is treated as an empty one. The comparison below is by pointer, so a
    // blob replaced by another with equal contents still counts as a change.
    const BlobList& before = blobsBefore_ ? *blobsBefore_ : none;
    const BlobList& after = blobsAfter_ ? *blobsAfter_ : none;
    return before == after;
}

std::string Transaction::ToString() const
{
    // Entries for song 3 and track 7 give "Song:3, Track:7".
    std::string text;
    for (const auto& entry : scopeAndIds_) {
        if (!text.empty())
            text += ", ";
        text += TransactionScopeName(entry.Scope);
        text += ":" + std::to_string(entry.ObjectId);
    }
    return text;
}

std::vector<uint8_t> Transaction::CaptureState(std::optional<BlobList>& blobs)
{
    ProjectSaveBuffer buffer(project_, ProjectBufferFlags::UndoRedo);
    Serialize(buffer, true);
    // Clears the list from an earlier capture, so a snapshot without blobs does not keep old ones
    // alive.
    blobs.reset();
    // The list belongs to the local save buffer and is copied before that goes away; copying
    // shares the blobs themselves.
    if (const BlobList* list = buffer.GetBlobs())
        blobs = *list;
    return Compression::CompressBytes(buffer.GetBufferSpan(), CompressionLevel::Fastest);
}

void Transaction::RestoreState(const std::vector<uint8_t>& state, const std::optional<BlobList>& blobs,
                               bool serializeAppState)
{
    // Kept in a named local because the load buffer reads these bytes in place until Serialize
    // returns.
    const std::vector<uint8_t> bytes = Compression::DecompressBytes(state, 0);
    ProjectLoadBuffer buffer(project_, std::span<const uint8_t>(bytes), ProjectBuffer::CurrentVersion,
                             ProjectBufferFlags::UndoRedo, blobs ? &*blobs : nullptr);
    Serialize(buffer, serializeAppState);
}

// Any change of order here affects capture and restore together. The application state comes last,
// so what it leaves unread when not restored in full cannot shift anything after it.
void Transaction::Serialize(ProjectBuffer& buffer, bool serializeFullAppState)
{
    for (const auto& entry : scopeAndIds_)
        SerializeEntry(buffer, entry);
    // Undo also rewinds the colours handed to new objects.
    Palette::Serialize(buffer);
    if (app_)
        app_->Serialize(buffer, serializeFullAppState);
}

// Handles one entry in either direction, depending on the buffer. On restore an entry is fully
// loaded before the next one is looked up, so later lookups see the objects as already restored.
void Transaction::SerializeEntry(ProjectBuffer& buffer, const TransactionScopeAndId& entry)
{
    Project& project = *project_;
    const int32_t id = entry.ObjectId;
    switch (entry.Scope) {
    case TransactionScope::Project:
        project.Serialize(buffer);
        return;
    case TransactionScope::Song:
        Existing(project.FindSong(id), entry).Serialize(buffer);
        return;
    // Nothing is written for this entry itself: Serialize adds the application state to each step
    // that has an app_.
    case TransactionScope::Application:
        return;
    case TransactionScope::Instrument:
        Existing(project.FindInstrument(id), entry).Serialize(buffer);
        return;
    case TransactionScope::Channel:
        Existing(project.FindChannel(id), entry).Serialize(buffer);
        return;
    case TransactionScope::Envelope:
        Existing(project.FindEnvelope(id), entry).Serialize(buffer);
        return;
    case TransactionScope::ParameterController:
        // Only the parameter values are covered, not the rest of the object that owns them.
        Existing(project.FindParameterController(id), entry).SerializeParameterValues(buffer);
        return;
    case TransactionScope::Track:
        Existing(project.FindTrack(id), entry).Serialize(buffer);
        return;
    case TransactionScope::Pattern:
        Existing(project.FindPattern(id), entry).Serialize(buffer);
        return;
    case TransactionScope::Sample:
        Existing(project.FindSample(id), entry).Serialize(buffer);
        return;
    case TransactionScope::ChannelEffects:
        // The id is the channel's, since effects are reached through their channel.
        Existing(project.FindChannel(id), entry).SerializeEffects(buffer);
        return;
    case TransactionScope::SampleMap:
        Existing(project.FindSampleMap(id), entry).Serialize(buffer);
        return;
    case TransactionScope::WaveTable:
        Existing(project.FindWaveTable(id), entry).Serialize(buffer);
        return;
    case TransactionScope::WaveTableSet:
        Existing(project.FindWaveTableSet(id), entry).Serialize(buffer);
        return;
    case TransactionScope::Max:
        break;
    }
    NotSnapshotable(entry);
}

} // namespace ostra
