/*
 * Keeps a song's channels and bar grid, and converts between bars, ticks and seconds. Edits to the
 * length or time signatures change the bar data first and then run UpdateBarStartTicks, which
 * rebuilds the running tick totals the lookups read and marks the time cache dirty. Channel
 * searches are linear and give null when nothing matches. Reading restores the bars before the
 * channels and rejects signatures and lengths that would break the tick arithmetic.
 */
#include "model/song/Song.h"

#include <algorithm>
#include <climits>

#include "model/song/AutomationTrack.h"
#include "model/song/ChannelType.h"
#include "model/base/CorruptedDataError.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/base/Palette.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/song/SampleChannel.h"
#include "model/base/MoveOwnedItem.h"
#include "platform/Utils.h"
#include "model/base/UniqueName.h"

namespace ostra {

namespace {

// Ticks in a whole note: four quarter notes of 96 ticks.
constexpr int32_t kTicksPerBarUnit = 4 * 96;

// The lower number must not be zero. For example, 3/4 gives 3 * 384 / 4 = 288 ticks and 7/8 gives
// 7 * 384 / 8 = 336.
int32_t BarLength(TimeSignature signature)
{
    return signature.Upper() * kTicksPerBarUnit / signature.Lower();
}

// Signatures come from files too: a zero lower would divide by zero and a
// zero upper would make a bar without ticks.
void CheckStoredSignature(TimeSignature signature)
{
    if (signature.Upper() == 0 || signature.Lower() == 0)
        throw CorruptedDataError("invalid time signature " + signature.ToString());
}

} // namespace

const LocalizedTexts Song::Texts{"Song", {{"BaseChannelName", &BaseChannelName}}};

Song::Song() = default;

// Creates the master channel first, so channels added later find it as their default send target,
// then lays out 16 bars.
Song::Song(ostra::Project* project, int32_t id, std::string name)
    : id_(id), project_(project), color_(Palette::GetRandomColor()), name_(std::move(name))
{
    CreateChannel(ChannelType::Master);
    SetLengthInBars(16);
}

Song::~Song() = default;

// An empty name, or one held by another song of the project, is ignored without notice and the old
// name stays. Without a project there is nothing to compare against, so any non-empty name is
// taken.
void Song::Rename(const std::string& newName)
{
    if (newName.empty())
        return;
    if (project_) {
        const Song* other = project_->FindSong(newName);
        if (other && other != this)
            return;
    }
    name_ = newName;
}

int32_t Song::IndexInProject() const
{
    if (!project_)
        return -1;
    const auto& songs = project_->Songs();
    for (size_t i = 0; i < songs.size(); ++i)
        if (songs[i].get() == this)
            return int32_t(i);
    return -1;
}

MasterChannel* Song::GetMasterChannel() const
{
    for (const auto& channel : channels_)
        if (channel->TypeName() == ChannelType::Master)
            return dynamic_cast<MasterChannel*>(channel.get());
    return nullptr;
}

// Returns null for an unknown type. The song owns the new channel; the returned pointer stays
// usable only while the channel remains in the song.
Channel* Song::CreateChannel(HashName typeName, const std::string& name, Instrument* instrument)
{
    // Used only as a test that the type is known; the object it makes is thrown away. The final
    // else below depends on this test, as it treats what is left as a sample channel.
    if (!ChannelType::CreateForName(typeName))
        return nullptr;
    const int32_t id = project_ ? project_->GenerateUniqueId() : -1;
    std::unique_ptr<Channel> channel;
    if (typeName == ChannelType::Master)
        channel = std::make_unique<MasterChannel>(this, id);
    else if (typeName == ChannelType::EffectChain)
        channel = std::make_unique<EffectChannel>(this, id, name);
    else if (typeName == ChannelType::Instrument)
        channel = std::make_unique<InstrumentChannel>(this, id, name, instrument);
    else
        channel = std::make_unique<SampleChannel>(this, id, name);
    // Other channels send to the master from the start. The master itself is left without a
    // target, and it is not in the list yet at this point.
    if (typeName != ChannelType::Master) {
        if (const MasterChannel* master = GetMasterChannel())
            channel->SetEffectSendChannelId(master->Id());
    }
    channels_.push_back(std::move(channel));
    return channels_.back().get();
}

// The detached channel is destroyed right here because the returned owner is discarded.
void Song::DeleteChannel(Channel* channel) { DetachChannel(channel); }

// Returns null, changing nothing, when the channel is null or not in this song.
std::unique_ptr<Channel> Song::DetachChannel(Channel* channel)
{
    auto it = std::find_if(channels_.begin(), channels_.end(), [channel](const auto& c) { return c.get() == channel; });
    if (!channel || it == channels_.end())
        return nullptr;
    const MasterChannel* master = GetMasterChannel();
    const int32_t masterId = master ? master->Id() : 0;
    // Sends are redirected before the removal, so no remaining channel refers to the id of one
    // that has left the list. The target is 0 if the song has no master.
    for (const auto& other : channels_)
        if (other->EffectSendChannelId() == channel->Id())
            other->SetEffectSendChannelId(masterId);
    // Ownership moves out before the erase; erasing first would destroy the channel.
    std::unique_ptr<Channel> detached = std::move(*it);
    channels_.erase(it);
    return detached;
}

bool Song::ReorderChannel(int from, int to)
{
    return MoveOwnedItem(channels_, from, to);
}

std::string Song::GenerateUniqueChannelName(const std::string& baseName) const
{
    const std::string base = baseName.empty() ? BaseChannelName.Value() : baseName;
    return FirstFreeNumberedName(base, [this](const std::string& n) { return FindChannel(n) != nullptr; });
}

// A free name is returned unchanged. For a taken one the trailing number is cut first, so a copy
// of "Lead 2" is numbered from "Lead" instead of gaining a second number.
std::string Song::EnsureChannelNameUnique(const std::string& name) const
{
    if (!FindChannel(name))
        return name;
    const std::string base = Utils::TrimEndingDigitsAndWhitespace(name).value_or(std::string());
    return FirstFreeNumberedName(base, [this](const std::string& n) { return FindChannel(n) != nullptr; });
}

Channel* Song::FindChannel(int32_t id) const
{
    for (const auto& channel : channels_)
        if (channel->Id() == id)
            return channel.get();
    return nullptr;
}

Channel* Song::FindChannel(const std::string& name) const
{
    for (const auto& channel : channels_)
        if (channel->Name() == name)
            return channel.get();
    return nullptr;
}

bool Song::IsChannelEnabled(int index) const
{
    return !channels_[size_t(index)]->Muted();
}

// True when exactly the channel at index is unmuted. With three channels and index 1, the muted
// states must be true, false, true.
bool Song::IsChannelSolo(int index) const
{
    for (int i = 0; i < int(channels_.size()); ++i)
        if (channels_[size_t(i)]->Muted() != (i != index))
            return false;
    return true;
}

void Song::ToggleChannelEnabled(int index)
{
    Channel& channel = *channels_[size_t(index)];
    channel.SetMuted(!channel.Muted());
}

// Solos the channel if another one is unmuted; otherwise unmutes them all. Mute states from before
// the solo are not remembered, so leaving solo does not bring them back. If every channel is
// muted, this unmutes all of them too.
void Song::ToggleChannelSolo(int index)
{
    bool otherUnmuted = false;
    for (int i = 0; i < int(channels_.size()); ++i)
        otherUnmuted |= i != index && !channels_[size_t(i)]->Muted();
    if (otherUnmuted) {
        SoloChannel(index);
        return;
    }
    for (const auto& channel : channels_)
        channel->SetMuted(false);
}

void Song::SoloChannel(int index)
{
    for (int i = 0; i < int(channels_.size()); ++i)
        channels_[size_t(i)]->SetMuted(i != index);
}

// Bit i follows position i in the channel list and is set when that channel is unmuted, so a mask
// describes the order at the time it was built.
ChannelMask Song::BuildChannelMask() const
{
    ChannelMask mask(int(channels_.size()));
    for (int i = 0; i < int(channels_.size()); ++i)
        mask.Set(i, !channels_[size_t(i)]->Muted());
    return mask;
}

// The master comes first, then the effect channels in song order. GetEffectSendListNames keeps the
// same order, so a position in one list selects the matching entry in the other.
std::vector<int32_t> Song::GetEffectSendListChannelIds() const
{
    std::vector<int32_t> ids;
    if (const MasterChannel* master = GetMasterChannel())
        ids.push_back(master->Id());
    for (const auto& channel : channels_)
        if (channel->TypeName() == ChannelType::EffectChain)
            ids.push_back(channel->Id());
    return ids;
}

std::vector<std::string> Song::GetEffectSendListNames() const
{
    std::vector<std::string> names;
    // The ids were just collected from this song's channels, so the lookup cannot come back null.
    for (int32_t id : GetEffectSendListChannelIds())
        names.push_back(FindChannel(id)->Name());
    return names;
}

Track* Song::FindTrack(int32_t id) const
{
    for (const auto& channel : channels_)
        if (Track* track = channel->FindTrack(id))
            return track;
    return nullptr;
}

Pattern* Song::FindPattern(int32_t id) const
{
    for (const auto& channel : channels_)
        if (Pattern* pattern = channel->FindPattern(id))
            return pattern;
    return nullptr;
}

// The song is a controller itself, so its own id is checked before the channels are searched.
IParameterController* Song::FindParameterController(int32_t id)
{
    if (id == id_)
        return this;
    for (const auto& channel : channels_)
        if (IParameterController* controller = channel->FindParameterController(id))
            return controller;
    return nullptr;
}

Envelope* Song::FindEnvelope(int32_t id) const
{
    for (const auto& channel : channels_)
        if (Envelope* envelope = channel->FindEnvelope(id))
            return envelope;
    return nullptr;
}

// Lists each instrument once, in order of first use, even when several channels share it. Channels
// of other types and those without an instrument add nothing.
std::vector<Instrument*> Song::GetAllUsedInstruments() const
{
    std::vector<Instrument*> used;
    for (const auto& channel : channels_) {
        const auto* instrumentChannel = dynamic_cast<const InstrumentChannel*>(channel.get());
        Instrument* instrument = instrumentChannel ? instrumentChannel->GetInstrument() : nullptr;
        if (instrument && std::ranges::find(used, instrument) == used.end())
            used.push_back(instrument);
    }
    return used;
}

// With forceAtLeastOneTrack, a channel without tracks contributes a null entry, so callers passing
// true must check for null.
std::vector<Track*> Song::GetAllTracks(bool forceAtLeastOneTrack) const
{
    std::vector<Track*> tracks;
    for (const auto& channel : channels_) {
        if (channel->Tracks().empty() && forceAtLeastOneTrack)
            tracks.push_back(nullptr);
        for (const auto& track : channel->Tracks())
            tracks.push_back(track.get());
    }
    return tracks;
}

// Equals the size of GetAllTracks for the same flag: channels with 2, 0 and 3 tracks give 6 when
// it is true and 5 when it is false.
int Song::GetTotalNumTracks(bool forceAtLeastOneTrack) const
{
    int total = 0;
    for (const auto& channel : channels_)
        total += std::max(int(channel->Tracks().size()), forceAtLeastOneTrack ? 1 : 0);
    return total;
}

// Starts from the song's own id, so a song without channels still gives a result.
int32_t Song::FindLargestUniqueId() const
{
    int32_t largest = id_;
    for (const auto& channel : channels_)
        largest = std::max(largest, channel->FindLargestUniqueId());
    return largest;
}

void Song::RemovePatternsPastEnd()
{
    for (const auto& channel : channels_)
        channel->RemovePatternsPastEndOfSong();
}

void Song::SetDefaultTimeSignature(ostra::TimeSignature signature)
{
    timeSignature_ = signature;
    UpdateBarStartTicks();
    // Runs after the start ticks are rebuilt because the song's end may have moved: 16 bars last
    // 6144 ticks in 4/4 but 4608 in 3/4.
    RemovePatternsPastEnd();
}

void Song::SetLengthInBars(int32_t length)
{
    songLength_ = length;
    // One entry more than there are bars; the last one holds the end of the song.
    barInfos_.resize(size_t(std::max(length, 0)) + 1);
    // A loop point past the new end is cleared, not moved to the last bar.
    if (loopPoint_ >= length)
        loopPoint_ = -1;
    UpdateBarStartTicks();
    RemovePatternsPastEnd();
}

void Song::SetLoopPoint(int32_t bar)
{
    // Bars past the end are pulled back to the last one, while -1 passes through and means no loop
    // point.
    loopPoint_ = std::min(bar, songLength_ - 1);
}

// The bar must be a valid index into the bar list, as it is not checked here.
void Song::SetBarCustomTimeSignature(int32_t bar, ostra::TimeSignature signature)
{
    barInfos_[size_t(bar)].CustomTimeSignature = true;
    barInfos_[size_t(bar)].TimeSignature = signature;
    InvalidateCumulativeCaches();
    UpdateBarStartTicks();
}

void Song::ClearBarCustomTimeSignature(int32_t bar)
{
    if (bar >= 0 && bar < songLength_) {
        barInfos_[size_t(bar)].CustomTimeSignature = false;
        barInfos_[size_t(bar)].TimeSignature = {};
    }
    InvalidateCumulativeCaches();
    UpdateBarStartTicks();
}

void Song::InvalidateCumulativeCaches()
{
    for (const auto& channel : channels_)
        channel->InvalidateCumulativeCache();
}

// Stores a running sum of bar lengths: 4/4, 3/4, 4/4 gives starts 0, 384 and 672 and an end at
// 1056. The bar list must already hold songLength_ + 1 entries, so resize it before calling.
void Song::UpdateBarStartTicks()
{
    int32_t sum = 0;
    for (int32_t i = 0; i < songLength_; ++i) {
        barInfos_[size_t(i)].StartTick = sum;
        sum += BarLength(GetTimeSignatureForBar(i));
    }
    // After shortening, this slot may be a former bar with its own signature. Clearing it keeps
    // that signature from reappearing when the song is lengthened again.
    BarInfo& end = barInfos_[size_t(std::max(songLength_, 0))];
    end.StartTick = sum;
    end.CustomTimeSignature = false;
    end.TimeSignature = {};
    if (timeCache_)
        timeCache_->MarkDirty();
}

TimeSignature Song::GetTimeSignatureForBar(int32_t bar) const
{
    const BarInfo& info = barInfos_[size_t(bar)];
    return info.CustomTimeSignature ? info.TimeSignature : timeSignature_;
}

int32_t Song::GetBarLengthInTicks(int32_t bar) const
{
    return BarLength(GetTimeSignatureForBar(bar));
}

int32_t Song::GetBarRangeLengthInTicks(int32_t bar, int32_t count) const
{
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        total += GetBarLengthInTicks(bar + i);
    return total;
}

int32_t Song::GetBarAtTick(int32_t tick) const
{
    int32_t tickInBar;
    return GetBarAtTick(tick, tickInBar);
}

// A negative tick gives bar -1 and offset 0. A tick at or past the song's end gives the end entry,
// whose index equals the length in bars. With 4/4 bars, tick 400 is bar 1, offset 16.
int32_t Song::GetBarAtTick(int32_t tick, int32_t& tickInBar) const
{
    if (tick < 0) {
        tickInBar = 0;
        return -1;
    }
    // The last entry whose start tick is at or below the tick.
    const auto after = std::upper_bound(barInfos_.begin(), barInfos_.end(), tick,
                                        [](int32_t t, const BarInfo& info) { return t < info.StartTick; });
    const auto bar = int32_t(after - barInfos_.begin()) - 1;
    tickInBar = tick - barInfos_[size_t(bar)].StartTick;
    return bar;
}

// At 120 bpm, 96 ticks take 96 * 60 / (120 * 96) = 0.5 seconds.
double Song::TickToSeconds(int32_t tick, float bpm)
{
    return double(tick) * 60.0 / (double(bpm) * 96.0);
}

float Song::GetTimeForTick(int32_t tick, int32_t sampleRate)
{
    const MasterChannel* master = GetMasterChannel();
    // Without a tempo track the tempo is constant and one multiplication is enough, so the cache
    // is released.
    if (!master || !master->BpmTrack()) {
        timeCache_.reset();
        return float(TickToSeconds(tick, master ? master->Bpm() : 120.0f));
    }
    if (tick == 0)
        return 0.0f;
    // A cache serves one sample rate only; asking for another replaces it.
    if (!timeCache_ || timeCache_->SampleRate() != sampleRate)
        timeCache_ = std::make_unique<SongTimeCache>(sampleRate);
    return timeCache_->GetTimeForTick(*this, tick);
}

void Song::BarInfo::Serialize(ProjectBuffer& buffer, ostra::TimeSignature songTimeSignature)
{
    buffer.Serialize(CustomTimeSignature);
    // The flag comes first in the stored form because it decides whether a signature follows.
    if (CustomTimeSignature) {
        TimeSignature.Serialize(buffer);
        if (buffer.IsReading())
            CheckStoredSignature(TimeSignature);
    } else if (buffer.IsReading()) {
        TimeSignature = songTimeSignature;
    }
}

void Song::SerializeParameterValues(ProjectBuffer& buffer)
{
    buffer.Serialize(name_);
    buffer.Serialize(color_);
    // A loaded colour is matched to the current palette, while undo and redo restore the exact
    // one.
    if (buffer.IsReading() && !buffer.IsForUndoRedo())
        color_ = Palette::GetClosestMatchingColor(color_);
    buffer.Serialize(author_);
    if (buffer.IsReading() && timeCache_)
        timeCache_->MarkDirty();
}

void Song::SerializeBars(ProjectBuffer& buffer)
{
    buffer.Serialize(songLength_);
    buffer.Serialize(loopPoint_);
    // Must precede the bars, which receive this signature when they have none of their own.
    timeSignature_.Serialize(buffer);
    if (buffer.IsReading()) {
        CheckStoredSignature(timeSignature_);
        if (songLength_ < 1 || loopPoint_ < -1 || loopPoint_ >= songLength_)
            throw CorruptedDataError("invalid song length or loop point");
        // Every bar takes at least one byte, so a length beyond what remains
        // is damage, not a long song.
        buffer.EnsureReadable(songLength_);
        barInfos_.resize(size_t(songLength_) + 1);
    }
    for (int32_t bar = 0; bar < songLength_; ++bar)
        barInfos_[size_t(bar)].Serialize(buffer, timeSignature_);
    if (!buffer.IsReading())
        return;
    // Summed in 64 bits because the start ticks are 32-bit; a total beyond that range is rejected
    // before UpdateBarStartTicks could overflow.
    int64_t lengthInTicks = 0;
    for (int32_t bar = 0; bar < songLength_; ++bar)
        lengthInTicks += BarLength(GetTimeSignatureForBar(bar));
    if (lengthInTicks > INT32_MAX)
        throw CorruptedDataError("song too long");
    UpdateBarStartTicks();
    RemovePatternsPastEnd();
}

void Song::Serialize(ProjectBuffer& buffer)
{
    if (buffer.IsReading())
        project_ = buffer.Project();
    buffer.Serialize(id_, true);
    // Name, colour and author are left out of hashes, so changing them does not alter the song's
    // hash.
    if (!buffer.IsForHash())
        SerializeParameterValues(buffer);
    SerializeBars(buffer);
    buffer.InitializeList<Channel>(
        channels_, [](const Channel& c) { return c.TypeName(); },
        [](HashName type) { return ChannelType::CreateForName(type); },
        [&](Channel& channel) {
            channel.Serialize(buffer);
            // A channel made from its type name alone has no owner yet, so it is attached to this
            // song after its data is read.
            if (buffer.IsReading())
                channel.SetSong(this);
        });
}

} // namespace ostra
