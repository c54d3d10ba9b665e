#pragma once
// The song clock shared by every song-driven player. Each audio frame it
// turns elapsed audio into ticks with an integer sub-tick accumulator, walks
// the bars with their time signatures, loops at the song's loop point,
// advances the channel states on every new tick, updates them at the
// project's update rate, and renders one frame through the sound engine.
// All of it runs on one thread at a time; the base takes no lock.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/states/AdvanceContext.h"
#include "engine/states/ChannelState.h"
#include "engine/states/UpdateContext.h"
#include "engine/players/UpdateScheduler.h"
#include "ostracore/binding/OstraCore.h"
#include "model/song/ChannelMask.h"
#include "platform/Rational.h"

namespace ostra {

class AlignedAudioBuffer;
class Channel;
class MasterChannelState;
class Project;
class Song;

class BasePlayer {
public:
    enum class VoiceEvent : int32_t { Trigger = 0, Release = 1, QuickRelease = 2, ChangeNote = 3, Deactivate = 4, Update = 5 };

    static constexpr int32_t TicksPerQuarterNote = 96;
    static constexpr int32_t FrameSize = 32;
    static constexpr int32_t MaxChannels = 2048;
    static constexpr int32_t DefaultEnabledChannels = 256;

    explicit BasePlayer(int32_t sampleRate);
    virtual ~BasePlayer();
    BasePlayer(const BasePlayer&) = delete;
    BasePlayer& operator=(const BasePlayer&) = delete;

    virtual void Dispose();
    virtual void Shutdown() {}
    virtual void StartSeeking() { seeking = true; }
    virtual void StopSeeking() { seeking = false; }
    virtual void EndSeekFrame() {}
    virtual void NotifySongFrame() {}
    virtual void NotifyVoiceEvent(int32_t /*channelId*/, VoiceEvent /*event*/) {}
    virtual void NotifyChannelAdvance(const ChannelState& /*state*/) {}
    virtual void NotifyChannelUpdate(const ChannelState& /*state*/) {}
    virtual void BeginAudioFrame();
    // The rendered frame, whose one reference the caller owns; none without
    // a native audio system.
    virtual AlignedAudioBuffer* EndAudioFrame(bool& clipped);

    void BeginPlaySong(Song* song);
    // One audio frame; false once the song has ended (the frame is rendered
    // all the same). With `frame`, the caller receives the rendered buffer.
    bool PlaySongAudioFrame(AlignedAudioBuffer** frame = nullptr);
    // Silent playback up to a player tick.
    void SeekTo(int32_t targetPlayerTick);
    // SeekTo holding the read side of the project's player lock for the whole
    // seek, as the audio players do.
    virtual void SeekToUnderReadLock(int32_t targetPlayerTick);

    int32_t GetNumFramesToAdvance() { return scheduler_.GetNumFramesToAdvance(); }
    void CheckForUserModifications();
    void UpdateSubTickIncrement(double bpm);
    void SetChannelMask(const ChannelMask& mask) { channelMask = mask; }
    bool IsChannelEnabled(int index) const { return channelMask.Get(index); }
    const ChannelMask& EnabledChannels() const { return channelMask; }

    MasterChannelState* GetMasterChannelState() const;
    ChannelState* FindChannelState(const Channel* channel) const;
    // None for the master; the master for a channel whose sends loop (or that
    // sends nowhere); else the channel it sends into.
    Channel* GetEffectSendForChannel(const Channel* channel) const;
    OstraCore::EffectChainHandle GetNativeEffectSendForChannel(const Channel* channel) const;
    void DeleteAudioSystem();

    int32_t SongTick() const { return songTick < 0 ? 0 : songTick; }
    int32_t PlayerTick() const { return songTick + playerTickOffset; }
    double DisplayTime() const { return displayTime; }
    double Time() const { return time; }
    int32_t SampleRate() const { return sampleRate; }
    OstraCore::AudioSystemHandle AudioSystem() const { return system; }
    ostra::Song* Song() const { return song; }
    ostra::Project* Project() const;
    int32_t Bar() const { return bar; }
    int32_t LoopCount() const { return loopCount; }
    int32_t MaxLoopCount() const { return maxLoopCount; }
    void SetMaxLoopCount(int32_t count) { maxLoopCount = count; }
    float CpuUsage() const { return cpuUsage; }
    int32_t FrameNumber() const { return scheduler_.FrameNumber(); }
    int32_t FrameNumberProjectRate() const { return frameNumberProjectRate; }
    Rational UpdateFrequencyRational() const { return scheduler_.Ratio(); }
    int32_t SubTickInc() const { return subTickInc; }
    int32_t SubTickNumer() const { return subTickNumer; }
    int32_t SubTickDenom() const { return subTickDenom; }
    double LoopPointTime() const { return loopPointTime; }
    const AdvanceContext& GetAdvanceContext() const { return advanceContext; }
    const UpdateContext& GetUpdateContext() const { return updateContext; }
    const std::vector<std::unique_ptr<ChannelState>>& ChannelStates() const { return channelStates; }
    bool Seeking() const { return seeking; }

    bool AllowTracks() const { return allowTracks; }
    bool AllowEnvelopes() const { return allowEnvelopes; }
    bool BpmTrackOnly() const { return bpmTrackOnly; }
    bool EnvelopePreviewTimes() const { return envelopePreviewTimes; }
    bool CreateNativeObjects() const { return createNativeObjects; }
    bool MonitorUserModifications() const { return monitorUserModification; }
    void SetAllowTracks(bool value) { allowTracks = value; }
    void SetAllowEnvelopes(bool value) { allowEnvelopes = value; }
    void SetBpmTrackOnly(bool value) { bpmTrackOnly = value; }
    void SetEnvelopePreviewTimes(bool value) { envelopePreviewTimes = value; }
    void SetCreateNativeObjects(bool value) { createNativeObjects = value; }
    void SetMonitorUserModifications(bool value) { monitorUserModification = value; }
    void SetClipOutput(bool value) { clipOutput = value; }

protected:
    // The state of one channel by its kind, before UpdateUncontrolledNativeParameters.
    virtual std::unique_ptr<ChannelState> CreateChannelState(Channel* channel);
    bool PlaySongFrameInternal(int32_t& numFrames);

    int32_t frameNumberProjectRate = 0;
    int32_t sampleRate;
    int32_t loopCount = 0;
    int32_t maxLoopCount = -1;
    bool seeking = false;
    bool allowTracks = true;
    bool allowEnvelopes = true;
    bool bpmTrackOnly = false;
    bool envelopePreviewTimes = false;
    bool createNativeObjects = true;
    bool disabledDenormals = false;
    bool monitorUserModification = false;
    bool clipOutput = false;
    // Times every frame for CpuUsage; players whose load no one shows skip
    // the two clock reads per frame.
    bool measureCpuUsage = true;
    // Reads the channels' meters; a player that never does tells its audio
    // system, which then skips their sums (the same samples either way).
    bool readsMeters = true;
    ostra::Song* song = nullptr;
    std::vector<std::unique_ptr<ChannelState>> channelStates;
    ChannelMask channelMask{MaxChannels};
    int32_t songTick = 0;
    int32_t lastSongTickAdvance = -1;
    int32_t subTickNumer = 0;
    int32_t subTickDenom = 0;
    int32_t subTickInc = 0;
    double time = 0.0;
    double timeInc;
    double displayTime = 0.0;
    double loopPointTime = 0.0;
    float cpuUsage = 0.0f;
    float cpuUsageSum = 0.0f;
    int32_t playerTickOffset = 0;
    int32_t bar = -1;
    int32_t currBarTickStart = -1;
    int32_t nextBarTickStart = 0;
    int64_t version = 0;
    AdvanceContext advanceContext;
    UpdateContext updateContext;
    OstraCore::AudioSystemHandle system = nullptr;

private:
    void CreateChannelStates();
    void DisableDenormalsOnce();
    // False at the end of the song.
    bool AdvanceTick();
    bool EnterNextBar();
    void AdvanceChannels();
    void UpdateHighFrequencyChannels();
    double CurrentPlayerTick() const;
    bool SendsLoop(const Channel* channel) const;

    UpdateScheduler scheduler_;
};

} // namespace ostra
