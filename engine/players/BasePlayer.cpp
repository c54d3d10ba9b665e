/*
 * Runs the song clock: turns audio frames into ticks and bars, drives the channel states from them
 * and renders through the native audio system. BeginPlaySong resets the clock and builds the
 * states; after that PlaySongAudioFrame brackets PlaySongFrameInternal with BeginAudioFrame and
 * EndAudioFrame. Inside, a new tick goes through AdvanceTick to the channels' Advance, and the
 * channels' Update follows once per update period. SeekTo runs the same clock without updating the
 * channels. At a loop songTick jumps back while playerTickOffset grows by the same amount, so
 * their sum keeps rising.
 */
#include "engine/players/BasePlayer.h"

#include <algorithm>
#include <chrono>
#include <numeric>

#include "engine/states/InstrumentChannelState.h"
#include "engine/states/MasterChannelState.h"
#include "engine/states/SampleChannelState.h"
#include "engine/states/SubTickIncrement.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/project/Project.h"
#include "model/song/SampleChannel.h"
#include "model/song/Song.h"
#include "platform/audio/AlignedAudioBuffer.h"
#include "platform/audio/AlignedAudioBufferPool.h"

namespace ostra {

namespace {

// The steady clock is used so that a change of the system time cannot distort a measured span.
double ClockSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The single-precision length of one audio frame at the reference rate,
// whatever the sample rate.
constexpr float kReferenceFrameSeconds = 1.0f / 1500.0f;

} // namespace

BasePlayer::BasePlayer(int32_t sampleRate) : sampleRate(sampleRate), timeInc(double(FrameSize) / sampleRate)
{
    for (int i = 0; i < DefaultEnabledChannels; ++i)
        channelMask.Set(i, true);
}

BasePlayer::~BasePlayer()
{
    DeleteAudioSystem();
}

void BasePlayer::Dispose()
{
    DeleteAudioSystem();
}

ostra::Project* BasePlayer::Project() const
{
    return song ? song->Project() : nullptr;
}

void BasePlayer::BeginPlaySong(ostra::Song* newSong)
{
    song = newSong;
    disabledDenormals = false;
    songTick = 0;
    // No tick has been advanced yet and bar stands before the first one, so the first span
    // advances tick 0, and nextBarTickStart at 0 makes that tick enter bar 0.
    lastSongTickAdvance = -1;
    // A tick is complete when subTickNumer reaches this value, which is 2880000 at 48000 Hz.
    subTickDenom = sampleRate * 60;
    subTickNumer = subTickInc = 0;
    playerTickOffset = 0;
    time = displayTime = loopPointTime = 0.0;
    cpuUsage = cpuUsageSum = 0.0f;
    bar = currBarTickStart = -1;
    nextBarTickStart = 0;
    frameNumberProjectRate = 0;
    loopCount = 0;

    ostra::Project* project = Project();
    const int32_t updateHz = project ? project->UpdateFrequencyHz() : ostra::Project::MaxUpdateFrequencyHz;
    scheduler_.Reset(Rational(updateHz, ostra::Project::MaxUpdateFrequencyHz).Simplify(), sampleRate);

    if (monitorUserModification && project) {
        project->LockPlayerRead();
        version = project->GetCurrentPlayerVersion();
        project->UnlockPlayerRead();
    }

    advanceContext = AdvanceContext{};
    advanceContext.FirstTick = true;
    updateContext = UpdateContext{};

    DeleteAudioSystem();
    if (createNativeObjects) {
        system = OstraCore::CreateAudioSystem(sampleRate);
        OstraCore::SetAudioSystemParameter(system, OstraCore::PARAM_SYSTEM_CLIP, clipOutput ? 1.0f : 0.0f);
        if (!readsMeters)
            OstraCore::SetAudioSystemParameter(system, OstraCore::PARAM_SYSTEM_METERS, 0.0f);
    }

    CreateChannelStates();
    if (MasterChannelState* master = GetMasterChannelState()) {
        // The tempo at the start must be known before the first frame adds subTickInc, which is
        // still 0 here.
        master->AdvanceBpmAutomationTrackOnly(advanceContext);
        UpdateSubTickIncrement(master->bpm);
    }
}

// The casts rely on TypeName matching the channel's class; a type not listed gets the plain
// ChannelState.
std::unique_ptr<ChannelState> BasePlayer::CreateChannelState(Channel* channel)
{
    if (channel->TypeName() == ChannelType::Master)
        return std::make_unique<MasterChannelState>(this, static_cast<MasterChannel*>(channel));
    if (channel->TypeName() == ChannelType::Instrument)
        return std::make_unique<InstrumentChannelState>(this, static_cast<InstrumentChannel*>(channel));
    if (channel->TypeName() == ChannelType::Sample)
        return std::make_unique<SampleChannelState>(this, static_cast<SampleChannel*>(channel));
    return std::make_unique<ChannelState>(this, channel);
}

void BasePlayer::CreateChannelStates()
{
    channelStates.clear();
    if (!song)
        return;
    MasterChannel* master = song->GetMasterChannel();
    if (!master)
        return;
    const auto& channels = song->Channels();
    channelStates.reserve(channels.size());
    auto add = [this](Channel* channel) {
        channelStates.push_back(CreateChannelState(channel));
        channelStates.back()->UpdateUncontrolledNativeParameters();
    };
    // The master goes in first because GetMasterChannelState takes the front element.
    add(master);
    if (bpmTrackOnly)
        return;
    // Every channel comes after the channel it sends into, so its native
    // chain can feed an existing one.
    std::vector<const Channel*> placed{master};
    auto isPlaced = [&](const Channel* channel) {
        return std::find(placed.begin(), placed.end(), channel) != placed.end();
    };
    // Passes repeat until one adds nothing. If A sends to B, B sends to the master and A is listed
    // first, pass one places B, pass two places A and pass three ends the loop.
    for (bool added = true; added;) {
        added = false;
        for (const auto& channel : channels) {
            if (isPlaced(channel.get()))
                continue;
            if (isPlaced(GetEffectSendForChannel(channel.get()))) {
                placed.push_back(channel.get());
                add(channel.get());
                added = true;
            }
        }
    }
}

void BasePlayer::DisableDenormalsOnce()
{
    if (disabledDenormals)
        return;
    // This setting belongs to the calling thread; BeginPlaySong clears the flag so that the next
    // playback applies it again.
    OstraCore::DisableDenormalsForThread();
    disabledDenormals = true;
}

void BasePlayer::BeginAudioFrame()
{
    DisableDenormalsOnce();
}

AlignedAudioBuffer* BasePlayer::EndAudioFrame(bool& clipped)
{
    clipped = false;
    // Without a native system the clock still runs, but there is no buffer.
    if (!system)
        return nullptr;
    AlignedAudioBuffer* buffer = AlignedAudioBufferPool::Get(FrameSize, false);
    clipped = OstraCore::RenderAudioSystem(system, buffer->Data()) != 0;
    return buffer;
}

bool BasePlayer::PlaySongAudioFrame(AlignedAudioBuffer** frame)
{
    const double start = measureCpuUsage ? ClockSeconds() : 0.0;
    BeginAudioFrame();
    int32_t numFrames = 0;
    const bool ok = PlaySongFrameInternal(numFrames);
    bool clipped = false;
    // This follows even when the song has ended, because an override may have taken a lock in
    // BeginAudioFrame that it releases here.
    AlignedAudioBuffer* buffer = EndAudioFrame(clipped);
    // A buffer handed out through frame is the caller's to release.
    if (frame)
        *frame = buffer;
    else if (buffer)
        buffer->Release();
    if (!measureCpuUsage)
        return ok;
    cpuUsageSum += float(ClockSeconds() - start);
    if (numFrames > 0) {
        // The sum covers the calls since the last update. With numFrames at 3 the reference time
        // is 2 ms, so 0.5 ms of work gives 0.25.
        cpuUsage = cpuUsageSum / (float(numFrames) * kReferenceFrameSeconds);
        cpuUsageSum = 0.0f;
    }
    return ok;
}

double BasePlayer::CurrentPlayerTick() const
{
    // Half a tick past tick 96 gives 96.5; the offset keeps the value rising across loops.
    return double(playerTickOffset + songTick) + double(subTickNumer) / double(subTickDenom);
}

bool BasePlayer::PlaySongFrameInternal(int32_t& numFrames)
{
    numFrames = GetNumFramesToAdvance();
    if (!seeking)
        CheckForUserModifications();

    // Zero means that no update is due: the tick position stands still until a later call advances
    // numFrames audio frames at once.
    if (numFrames == 0) {
        if (!seeking)
            UpdateHighFrequencyChannels();
    } else {
        // Taken before the loop, so the channels see the position at which this update's span
        // begins.
        const double startTick = CurrentPlayerTick();
        for (int32_t i = 0; i < numFrames; ++i) {
            // A tick can span many audio frames; this comparison lets it be advanced only on the
            // first of them.
            if (songTick != lastSongTickAdvance && !AdvanceTick())
                return false;
            subTickNumer += subTickInc;
            if (subTickNumer >= subTickDenom) {
                // At most one tick per audio frame.
                ++songTick;
                subTickNumer -= subTickDenom;
            }
        }
        updateContext.PlayerTick = startTick;
        updateContext.Time = time;
        updateContext.Delta = timeInc * numFrames;
        if (MasterChannelState* master = GetMasterChannelState()) {
            // A tempo change found while advancing takes effect from the next span, as this one
            // has already been counted.
            if (double(master->bpm) != updateContext.Bpm) {
                UpdateSubTickIncrement(master->bpm);
                updateContext.Bpm = master->bpm;
            }
        }
        if (!seeking) {
            // The DSP's block since the last update has pushed the states
            // out of the cache; while a channel updates, the first lines of
            // the channel after next are fetched, and the line the next one
            // reads after those (found on them), instead of one after the
            // other once each update starts.
            const size_t count = channelStates.size();
            auto fetchFirstLines = [this](size_t i) {
                __builtin_prefetch(channelStates[i].get());
                __builtin_prefetch(channelStates[i]->UpdateLine());
            };
            // The loop fetches two channels ahead, starting with channel 2, so channel 1 needs its
            // fetch here.
            if (count > 1)
                fetchFirstLines(1);
            for (size_t i = 0; i < count; ++i) {
                if (i + 2 < count)
                    fetchFirstLines(i + 2);
                if (i + 1 < count)
                    __builtin_prefetch(channelStates[i + 1]->NextUpdateLine());
                channelStates[i]->Update(updateContext);
            }
            ++frameNumberProjectRate;
        }
    }
    time += timeInc;
    displayTime += timeInc;
    return true;
}

bool BasePlayer::AdvanceTick()
{
    if (songTick == nextBarTickStart) {
        if (!EnterNextBar())
            return false;
        advanceContext.BarChanged = true;
    } else {
        advanceContext.BarChanged = false;
    }
    // Filled in after EnterNextBar, which may have moved songTick and bar back to the loop point.
    advanceContext.SongTick = songTick;
    advanceContext.PlayerTick = songTick + playerTickOffset;
    advanceContext.Bar = bar;
    AdvanceChannels();
    // PastLoopPoint and FirstTick hold for a single advance.
    advanceContext.PastLoopPoint = false;
    advanceContext.FirstTick = false;
    lastSongTickAdvance = songTick;
    return true;
}

bool BasePlayer::EnterNextBar()
{
    ++bar;
    const int32_t loopPoint = song->LoopPointBar();
    if (bar == loopPoint && loopPointTime == 0.0)
        loopPointTime = time;
    if (bar < song->LengthInBars()) {
        currBarTickStart = nextBarTickStart;
        nextBarTickStart += song->GetBarLengthInTicks(bar);
        return true;
    }
    if (loopPoint < 0)
        return false;
    // Counts arrivals at the song end: with maxLoopCount at 2 the first one jumps back and the
    // second one stops. A negative maximum loops without end.
    ++loopCount;
    if (maxLoopCount >= 0 && loopCount >= maxLoopCount)
        return false;
    bar = loopPoint;
    currBarTickStart = song->GetBarStartInTicks(loopPoint);
    nextBarTickStart = song->GetBarStartInTicks(loopPoint + 1);
    advanceContext.PastLoopPoint = true;
    const int32_t endTick = song->GetBarStartInTicks(song->LengthInBars());
    // For four bars of 96 ticks looping to bar 1, songTick goes from 384 to 96 and
    // playerTickOffset grows by 288, so the player tick stays at 384.
    songTick -= endTick - currBarTickStart;
    playerTickOffset += endTick - song->GetBarStartInTicks(loopPoint);
    // Only the displayed time jumps back; time keeps running.
    displayTime = loopPointTime;
    return true;
}

void BasePlayer::AdvanceChannels()
{
    if (seeking) {
        // Only the tempo follows its automation, so ticks land where normal
        // playback would put them; long seeks stay cheap.
        if (MasterChannelState* master = GetMasterChannelState())
            master->AdvanceBpmAutomationTrackOnly(advanceContext);
        return;
    }
    for (const auto& state : channelStates)
        state->Advance(advanceContext);
}

void BasePlayer::UpdateHighFrequencyChannels()
{
    for (const auto& state : channelStates) {
        if (!state->NeedsHighFrequencyUpdate())
            continue;
        updateContext.PlayerTick = CurrentPlayerTick();
        updateContext.Time = time;
        // Between updates the step is one audio frame, not the whole update span.
        updateContext.Delta = timeInc;
        state->UpdateHighFrequency(updateContext);
    }
}

void BasePlayer::SeekTo(int32_t targetPlayerTick)
{
    StartSeeking();
    const Rational ratio = scheduler_.Ratio();
    // Keeps the division below from dividing by zero.
    const int64_t n = ratio.Numerator > 0 ? ratio.Numerator : 1;
    for (;;) {
        DisableDenormalsOnce();
        // The ticks one more update period would reach.
        const int64_t estimate = int64_t(playerTickOffset) + songTick +
                                 (int64_t(subTickInc) * ratio.Denominator / n + subTickNumer) / subTickDenom;
        int32_t numFrames = 0;
        // Stops before the update that would reach the target. With a ratio of 1/4, an increment
        // of 600000, 1000000 already counted and a denominator of 2880000, the estimate is 3400000
        // / 2880000 = 1 tick ahead, so from tick 95 a seek to 96 ends here. A target already
        // passed ends the loop at once; there is no seeking back.
        if (estimate >= targetPlayerTick || !PlaySongFrameInternal(numFrames))
            break;
        EndSeekFrame();
    }
    StopSeeking();
    // The next advance is flagged as a first tick, since the channels other than the master have
    // missed the ticks in between.
    advanceContext.FirstTick = true;
}

void BasePlayer::SeekToUnderReadLock(int32_t targetPlayerTick)
{
    ostra::Project* project = Project();
    if (project)
        project->LockPlayerRead();
    SeekTo(targetPlayerTick);
    if (project)
        project->UnlockPlayerRead();
}

void BasePlayer::CheckForUserModifications()
{
    if (!monitorUserModification)
        return;
    ostra::Project* project = Project();
    if (!project)
        return;
    const int64_t current = project->GetCurrentPlayerVersion();
    // Equal versions end the check after one comparison, which matters because it runs on each
    // audio frame outside seeks.
    if (current == version)
        return;
    for (const auto& state : channelStates)
        state->CheckForUserModifications(advanceContext);
    version = current;
}

void BasePlayer::UpdateSubTickIncrement(double bpm)
{
    subTickInc = SubTickIncrementForBpm(bpm);
}

MasterChannelState* BasePlayer::GetMasterChannelState() const
{
    return channelStates.empty() ? nullptr : static_cast<MasterChannelState*>(channelStates.front().get());
}

ChannelState* BasePlayer::FindChannelState(const Channel* channel) const
{
    for (const auto& state : channelStates)
        if (state->GetChannel() == channel)
            return state.get();
    return nullptr;
}

// Follows the sends until they end, reach the master or come back to a visited channel. A channel
// that merely leads into a loop counts too: with A to B, B to C and C to B, the result is true for
// A.
bool BasePlayer::SendsLoop(const Channel* channel) const
{
    std::vector<const Channel*> visited{channel};
    for (const Channel* current = channel;;) {
        const int32_t sendId = current->EffectSendChannelId();
        const Channel* next = sendId != 0 && song ? song->FindChannel(sendId) : nullptr;
        if (!next || next->TypeName() == ChannelType::Master)
            return false;
        if (std::find(visited.begin(), visited.end(), next) != visited.end())
            return true;
        visited.push_back(next);
        current = next;
    }
}

Channel* BasePlayer::GetEffectSendForChannel(const Channel* channel) const
{
    if (!song || !channel)
        return nullptr;
    Channel* master = song->GetMasterChannel();
    if (channel == master)
        return nullptr;
    const int32_t sendId = channel->EffectSendChannelId();
    Channel* send = sendId != 0 ? song->FindChannel(sendId) : nullptr;
    // A channel that sends nowhere or into a loop is routed straight into
    // the master, so it still sounds and still gets a state.
    if (!send || send == channel || SendsLoop(channel))
        return master;
    return send;
}

OstraCore::EffectChainHandle BasePlayer::GetNativeEffectSendForChannel(const Channel* channel) const
{
    const Channel* target = GetEffectSendForChannel(channel);
    // The result is null for the master and for a target without a state; the build order in
    // CreateChannelStates makes the target's state exist first.
    const ChannelState* state = target ? FindChannelState(target) : nullptr;
    return state ? state->NativeEffectChain() : nullptr;
}

void BasePlayer::DeleteAudioSystem()
{
    if (system)
        OstraCore::DeleteAudioSystem(system);
    // Resetting the handle lets Dispose be followed by the destructor without a second delete.
    system = nullptr;
}

} // namespace ostra
