/*
 * Holds what channels have in common: lookup of tracks and patterns by id, a parameter set without
 * entries, and the channel's record. Serialization runs in a fixed order from controller data
 * through id, song and effects to tracks, with buffer flags leaving out whole sections. Hooks
 * before the controller data and after the tracks let derived channels add their own fields.
 */
#include "model/Channel.h"

#include <algorithm>

#include "model/Palette.h"
#include "model/ParameterSet.h"
#include "model/Project.h"
#include "model/ProjectBuffer.h"
#include "model/Song.h"

namespace ostra {

namespace {

// No effect or track kind can be created yet: stored elements of those lists
// fail the load as unknown kinds.
template <typename T>
void SerializeEmptyKindList(ProjectBuffer& buffer, std::vector<std::unique_ptr<T>>& list)
{
    buffer.InitializeList<T>(
        list, [](const T& element) { return element.TypeName(); }, [](HashName) { return std::unique_ptr<T>(); });
}

// Gives the list template an element type for effects; the list it is used for stays empty.
struct NoKind {
    HashName TypeName() const { return {}; }
};

} // namespace

Channel::Channel(Song* song, int32_t id, std::string name)
    : ParameterController(song ? song->Project() : nullptr, id), name_(std::move(name)), song_(song),
      color_(Palette::GetRandomColor())
{
}

namespace {

// One set is shared by all channels that don't supply their own. The static flag makes Build run
// once, on the first call.
ParameterSet& EmptyChannelParameters()
{
    static ParameterSet empty(HashName("ChannelWithoutParameters"));
    static const bool built = (empty.Build(), true);
    (void)built;
    return empty;
}

} // namespace

// Calling this early builds the shared set ahead of the first Parameters call.
void Channel::BuildParameterTables()
{
    EmptyChannelParameters();
}

ParameterSet& Channel::Parameters() const
{
    return EmptyChannelParameters();
}

Track* Channel::FindTrack(int32_t id) const
{
    for (const auto& track : tracks_)
        if (track->Id() == id)
            return track.get();
    return nullptr;
}

Pattern* Channel::FindPattern(int32_t id) const
{
    for (const auto& track : tracks_)
        if (Pattern* pattern = track->FindPattern(id))
            return pattern;
    return nullptr;
}

IParameterController* Channel::FindParameterController(int32_t id)
{
    return id == Id() ? this : nullptr;
}

// Pattern ids are included along with track ids, so an id above the result is unused throughout
// this channel's tracks and patterns.
int32_t Channel::FindLargestUniqueId() const
{
    int32_t largest = ParameterController::FindLargestUniqueId();
    for (const auto& track : tracks_) {
        largest = std::max(largest, track->Id());
        for (const auto& pattern : track->Patterns())
            largest = std::max(largest, pattern->Id());
    }
    return largest;
}

// These calls fix the field order of the record for both reading and writing.
void Channel::SerializeParameterValues(ProjectBuffer& buffer)
{
    ParameterController::SerializeParameterValues(buffer);
    buffer.Serialize(name_);
    buffer.Serialize(icon_);
    buffer.Serialize(color_, true);
    buffer.Serialize(volume_);
    buffer.Serialize(balance_);
    buffer.Serialize(effectSendChannelId_, true);
}

void Channel::Serialize(ProjectBuffer& buffer)
{
    // A channel being read may have been built without a song and so without a project; the
    // effects step below needs one for its version number.
    if (buffer.IsReading())
        project_ = buffer.Project();
    SerializePreController(buffer);
    ParameterController::Serialize(buffer);
    // Goes through a local copy: writing puts the same id back, reading stores the one just read.
    int32_t id = Id();
    buffer.Serialize(id, true);
    SetId(id);
    buffer.Serialize(song_);
    // The mute state travels in undo records only, so other records neither hold nor expect it.
    if (buffer.IsForUndoRedo())
        buffer.Serialize(muted_);
    if (!HasFlag(buffer.Flags(), ProjectBufferFlags::SkipEffects)) {
        std::vector<std::unique_ptr<NoKind>> effects;
        SerializeEmptyKindList(buffer, effects);
        if (buffer.IsReading() && project_)
            effectChainPlayerVersion_ = project_->GetNextPlayerVersion();
    }
    if (!HasFlag(buffer.Flags(), ProjectBufferFlags::SkipTracks)) {
        SerializeEmptyKindList(buffer, tracks_);
        // Belongs to the tracks section, so skipping tracks also skips what a derived channel adds
        // here.
        SerializePostTracks(buffer);
    }
}

} // namespace ostra
