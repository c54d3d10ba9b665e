/*
 * Manages what a channel owns, its tracks and effects, along with its mix settings and its send to
 * an effect channel. Other objects are referred to by id and looked up on demand, so a missing
 * target shows up as null. Effects and automation tracks are tied together by controller id:
 * deleting an effect also drops the tracks that drive it. Serialization reads effects before
 * tracks, because an automation track checks on loading that its controller exists. Most lookups
 * are linear searches that return the first match.
 */
#include "model/song/Channel.h"

#include <algorithm>

#include "model/song/AutomationTrack.h"
#include "model/song/ChannelParameters.h"
#include "model/instruments/Effect.h"
#include "model/instruments/EffectType.h"
#include "model/song/EffectChannel.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/base/MoveOwnedItem.h"
#include "model/base/Palette.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/song/SampleChannel.h"
#include "model/song/Song.h"
#include "model/song/TrackType.h"

namespace ostra {

// Both the song and its project may be null; the methods that use them check. Reading replaces the
// project with the buffer's.
Channel::Channel(Song* song, int32_t id, std::string name)
    : ParameterController(song ? song->Project() : nullptr, id), name_(std::move(name)), song_(song),
      color_(Palette::GetRandomColor())
{
}

namespace {

// One empty set serves every channel class that does not override Parameters. The second static
// exists for its initializer, which runs Build exactly once, on the first call, even with several
// threads.
ParameterSet& EmptyChannelParameters()
{
    static ParameterSet empty(HashName("ChannelWithoutParameters"));
    static const bool built = (empty.Build(), true);
    (void)built;
    return empty;
}

} // namespace

ParameterSet& Channel::Parameters() const
{
    return EmptyChannelParameters();
}

void Channel::BuildParameterTables()
{
    // Called for its side effect of building the shared empty set now instead of at first use.
    EmptyChannelParameters();
    InstrumentChannel::BuildParameterTable();
    MasterChannel::BuildParameterTable();
    EffectChannel::BuildParameterTable();
    SampleChannel::BuildParameterTable();
}

// An empty name, or one that a channel of the song already has, leaves the name as it was without
// reporting it. Callers that need to know must compare the name afterwards.
void Channel::Rename(const std::string& name)
{
    if (name.empty())
        return;
    if (song_ && song_->FindChannel(name))
        return;
    name_ = name;
}

EffectChannel* Channel::EffectSend() const
{
    // Id 0 means no send. The cast below gives null when the id belongs to a channel of another
    // kind.
    if (effectSendChannelId_ == 0 || !song_)
        return nullptr;
    return dynamic_cast<EffectChannel*>(song_->FindChannel(effectSendChannelId_));
}

void Channel::SetVolume(float volume)
{
    // Limits the factor to 0 to 2, so 2.5 is stored as 2. Loading writes the field directly and
    // does not pass through here.
    volume_ = std::clamp(volume, 0.0f, 2.0f);
}

int32_t Channel::IndexInSong() const
{
    if (!song_)
        return -1;
    const auto& channels = song_->Channels();
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].get() == this)
            return int32_t(i);
    return -1;
}

void Channel::IncrementEffectChainPlayerVersion()
{
    if (project_)
        effectChainPlayerVersion_ = project_->GetNextPlayerVersion();
}

InstrumentChannel* Channel::AsInstrument()
{
    return dynamic_cast<InstrumentChannel*>(this);
}

EffectChannel* Channel::AsEffectChain()
{
    return dynamic_cast<EffectChannel*>(this);
}

// Follows the sends from this channel until one has no target, or a target's id has been seen
// before. With sends 5 to 7, 7 to 9 and 9 to 7, the ids 5, 7 and 9 are recorded and the target 7
// is then found among them, so the result is true, although 5 itself is not part of the loop.
bool Channel::HasEffectChainLoop() const
{
    const size_t channelCount = song_ ? song_->Channels().size() : 1;
    // Unused slots hold 0, which EffectSend treats as no send, so they do not match a real target.
    // Each step records a new id, so the walk stays within the slots.
    std::vector<int32_t> visited(2 * channelCount, 0);
    size_t next = 0;
    const Channel* current = this;
    while (true) {
        visited.at(next++) = current->Id();
        const Channel* target = current->EffectSend();
        if (!target)
            return false;
        if (std::find(visited.begin(), visited.end(), target->Id()) != visited.end())
            return true;
        current = target;
    }
}

// The track is added after all others and owned by this channel. The returned pointer survives
// growth of the list, since only the owning pointers move. Without a project the id is -1, which
// is not unique. An existing track for the same parameter is not looked for; FindAutomationTrack
// does that.
AutomationTrack* Channel::CreateAutomationTrack(const IParameterController& controller,
                                                const ParameterInfo& description)
{
    const int32_t id = project_ ? project_->GenerateUniqueId() : -1;
    auto track = std::make_unique<AutomationTrack>(this, id, ControllerParamId(controller.Id(), description.Id()));
    AutomationTrack* result = track.get();
    tracks_.push_back(std::move(track));
    return result;
}

int32_t Channel::GetFirstAutomationTrackIndex() const
{
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i]->AsAutomation())
            return int32_t(i);
    return -1;
}

// Keeps other tracks ahead of the automation tracks: if the first automation track is at index 2,
// the new one takes index 2 and the automation moves up. Without any automation it goes to the
// end.
Track* Channel::InsertTrackBeforeAutomation(std::unique_ptr<Track> track)
{
    Track* result = track.get();
    const int32_t index = GetFirstAutomationTrackIndex();
    if (index < 0)
        tracks_.push_back(std::move(track));
    else
        tracks_.insert(tracks_.begin() + index, std::move(track));
    return result;
}

void Channel::DeleteTrack(const Track* track)
{
    std::erase_if(tracks_, [track](const std::unique_ptr<Track>& own) { return own.get() == track; });
}

// Hands ownership to the caller, or returns null if the track is not in this channel. DeleteTrack,
// by contrast, destroys it.
std::unique_ptr<Track> Channel::DetachTrack(const Track* track)
{
    auto it = std::find_if(tracks_.begin(), tracks_.end(),
                           [track](const std::unique_ptr<Track>& own) { return own.get() == track; });
    if (it == tracks_.end())
        return nullptr;
    // The pointer must be moved out before the erase, which would otherwise destroy the track.
    std::unique_ptr<Track> detached = std::move(*it);
    tracks_.erase(it);
    return detached;
}

bool Channel::ReorderTrack(int from, int to)
{
    return MoveOwnedItem(tracks_, from, to);
}

Effect* Channel::CreateEffect(HashName kind)
{
    const int32_t id = project_ ? project_->GenerateUniqueId() : -1;
    auto effect = EffectType::Create(kind, this, id);
    // No effect could be created for this kind, so the list stays unchanged.
    if (!effect)
        return nullptr;
    effects_.push_back(std::move(effect));
    return effects_.back().get();
}

// The caller receives the effect, but the automation tracks that drove it are destroyed. Whoever
// wants to restore them has to save them beforehand.
std::unique_ptr<Effect> Channel::DeleteEffect(const Effect* effect)
{
    auto it = std::find_if(effects_.begin(), effects_.end(),
                           [effect](const std::unique_ptr<Effect>& own) { return own.get() == effect; });
    if (it == effects_.end())
        return nullptr;
    std::unique_ptr<Effect> removed = std::move(*it);
    effects_.erase(it);
    // The local pointer still owns the effect, so the reference is valid during the call.
    NotifyParameterControllerDeleted(*removed);
    return removed;
}

bool Channel::ReorderEffect(int from, int to)
{
    return MoveOwnedItem(effects_, from, to);
}

Effect* Channel::FindEffect(int32_t id) const
{
    for (const auto& effect : effects_)
        if (effect->Id() == id)
            return effect.get();
    return nullptr;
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

// The channel counts as a controller itself and is tried before its effects.
IParameterController* Channel::FindParameterController(int32_t id)
{
    if (id == Id())
        return this;
    return FindEffect(id);
}

IParameterProvider* Channel::FindParameterProvider(int32_t id)
{
    IParameterController* controller = FindParameterController(id);
    return controller ? controller->AsParameterProvider() : nullptr;
}

ParameterInfo* Channel::FindControllerParameter(ControllerParamId target)
{
    IParameterProvider* provider = FindParameterProvider(target.ControllerId);
    return provider ? provider->Parameters().Find(target.ParamId, true) : nullptr;
}

AutomationTrack* Channel::FindAutomationTrack(ControllerParamId target) const
{
    for (const auto& track : tracks_)
        if (AutomationTrack* automation = track->AsAutomation())
            if (automation->ControllerParamId() == target)
                return automation;
    return nullptr;
}

// Takes the maximum over the channel and everything it owns; a new kind of owned object with ids
// has to be added here.
int32_t Channel::FindLargestUniqueId() const
{
    int32_t largest = ParameterController::FindLargestUniqueId();
    for (const auto& track : tracks_)
        largest = std::max(largest, track->FindLargestUniqueId());
    for (const auto& effect : effects_)
        largest = std::max(largest, effect->FindLargestUniqueId());
    return largest;
}

bool Channel::ControlsParameterController(const IParameterController& controller) const
{
    return std::any_of(tracks_.begin(), tracks_.end(), [&controller](const std::unique_ptr<Track>& track) {
        const AutomationTrack* automation = track->AsAutomation();
        return automation && automation->ControllerId() == controller.Id();
    });
}

// Matches by controller id, so every automation track of that controller goes, whichever parameter
// it drives. Pointers to those tracks become invalid.
void Channel::NotifyParameterControllerDeleted(const IParameterController& controller)
{
    std::erase_if(tracks_, [&controller](const std::unique_ptr<Track>& track) {
        const AutomationTrack* automation = track->AsAutomation();
        return automation && automation->ControllerId() == controller.Id();
    });
}

void Channel::InvalidateCumulativeCache()
{
    for (const auto& track : tracks_)
        track->InvalidateCumulativeCache();
}

void Channel::RemovePatternsPastEndOfSong()
{
    for (const auto& track : tracks_)
        track->RemovePatternsPastEndOfSong();
}

// The order of these calls is the stored layout; reading and writing share it, so a field moved or
// inserted shifts all that follow.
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

void Channel::SerializeEffects(ProjectBuffer& buffer)
{
    // The three callbacks give the type name to store, create an empty effect from that name on
    // loading, and transfer its contents.
    buffer.InitializeList<Effect>(
        effects_, [](const Effect& effect) { return effect.TypeName(); },
        [](HashName type) { return EffectType::CreateForLoading(type); },
        [&](Effect& effect) { effect.Serialize(buffer); });
    // A loaded chain takes a new version number, as after IncrementEffectChainPlayerVersion.
    if (buffer.IsReading() && project_)
        effectChainPlayerVersion_ = project_->GetNextPlayerVersion();
}

void Channel::SerializeTracks(ProjectBuffer& buffer)
{
    buffer.InitializeList<Track>(
        tracks_, [](const Track& track) { return track.TypeName(); },
        [](HashName type) { return TrackType::CreateTrackForName(type); },
        [&](Track& track) {
            // The channel has to be set before the track reads itself: an automation track uses it
            // to find its controller and to clamp the vertices it loads.
            if (buffer.IsReading())
                track.SetChannel(this);
            track.Serialize(buffer);
        });
}

void Channel::Serialize(ProjectBuffer& buffer)
{
    // Set first, because SerializeEffects below needs the project for the version number.
    if (buffer.IsReading())
        project_ = buffer.Project();
    SerializePreController(buffer);
    ParameterController::Serialize(buffer);
    // The id goes through a local variable: writing sets the same value again, reading replaces
    // it.
    int32_t id = Id();
    buffer.Serialize(id, true);
    SetId(id);
    buffer.Serialize(song_);
    // The muted state is kept across undo and redo only; other buffers do not contain it.
    if (buffer.IsForUndoRedo())
        buffer.Serialize(muted_);
    // Data must be read with the same skip flags it was written with, or the sections no longer
    // line up. Effects come before tracks so that automation tracks can find them.
    if (!HasFlag(buffer.Flags(), ProjectBufferFlags::SkipEffects))
        SerializeEffects(buffer);
    if (!HasFlag(buffer.Flags(), ProjectBufferFlags::SkipTracks)) {
        SerializeTracks(buffer);
        SerializePostTracks(buffer);
    }
}

} // namespace ostra
