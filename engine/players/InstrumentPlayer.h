#pragma once
// Plays single notes of the current song's instrument channels live (the
// on-screen pianos, the computer keyboard, note previews, a MIDI keyboard)
// on its own stream, through the channels' instruments and effects, without
// sequencing the song. Notes come from the UI thread through a queue and
// start on the stream thread at the next model update. It also feeds the
// envelope, wave-table and sample rings the instrument editors draw from,
// and keeps the list of held keys the pianos draw.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/players/AudioPlayer.h"
#include "engine/readback/ReadbackQueries.h"
#include "platform/audio/BoundedConcurrentQueue.h"

namespace ostra {

class Channel;
class InstrumentChannelState;
class Note;

class InstrumentPlayer : public AudioPlayer {
public:
    // Requests waiting for the stream thread, and notes sounding at once.
    static constexpr int32_t QueueCapacity = 256;
    static constexpr size_t MaxPlayingNotes = 128;

    struct PlayingNoteMainThread {
        double PressTime = 0.0;
        double Duration = 0.0;
        int32_t Note = 0;
    };
    struct PlayingNotePlayerThread {
        InstrumentChannelState* ChannelState = nullptr;
        ostra::Note* Note = nullptr;
        float Lifetime = 0.0f;
    };
    struct QueuedNote {
        ostra::Channel* Channel = nullptr;
        // Negative: stop every note.
        int32_t Value = -1;
        float Duration = 0.0f;
        bool On = false;
    };

    InstrumentPlayer(IAudioStream* stream, int32_t sampleRate, bool clipOutput, bool useRenderThread);
    ~InstrumentPlayer() override;

    void Start(ostra::Song* song);
    // UI thread.
    void NoteOn(Channel* channel, int32_t note, float durationSeconds);
    void NoteOff(Channel* channel, int32_t note);
    void StopAllNotes(bool immediate);
    void Tick();
    bool AnyNotesPlaying() const { return !playingNotesMainThread.empty(); }
    int32_t GetPlayingNotes(std::span<int32_t> notes) const;
    int32_t GetPlayingEnvelopeValues(int32_t controllerId, int32_t envelopeId,
                                     std::span<EnvelopeTimeValue> values) const;
    int32_t GetPlayingWavetablePositions(int32_t wavetableId, std::span<int32_t> positions) const;
    int32_t GetPlayingSamplePositions(int32_t sampleId, std::span<int32_t> positions) const;

    int32_t NumActiveVoices() const { return numActiveVoices; }
    void Dispose() override;

    const ReadbackRingBuffer& EnvelopeRingBuffer() const { return envelopeRingBuffer; }
    const ReadbackRingBuffer& SampleRingBuffer() const { return sampleRingBuffer; }
    const ReadbackRingBuffer& WavetableRingBuffer() const { return wavetableRingBuffer; }

protected:
    bool RenderAudioFrame() override;
    FrameAudioData* GetFrameAudioData() override;
    void PreAudioStreamRefill(FrameAudioData& frame, bool first) override;

private:
    void ExpireTimedNotes(int32_t frames);
    void HandleQueuedNote(const QueuedNote& queued);
    void KillAllChannelNotes();
    void AdvanceClock(int32_t frames);
    void CollectReadback();
    // The state of a channel of the song the player started on; none when
    // the channel is not one of its instrument channels.
    InstrumentChannelState* FindInstrumentChannelState(const Channel* channel) const;
    // A note object no voice plays any more; none when all are in use.
    ostra::Note* TakeFreeNote();
    bool IsNoteInUse(const ostra::Note* note) const;
    void DrainQueue();

    int32_t numActiveVoices = 0;
    std::vector<PlayingNoteMainThread> playingNotesMainThread;
    std::vector<PlayingNotePlayerThread> playingNotesPlayerThread;
    BoundedConcurrentQueue<QueuedNote> noteQueue{QueueCapacity};
    // The notes the player hands to the channels: made once, reused when
    // no voice plays them any more.
    std::vector<std::unique_ptr<ostra::Note>> notePool;
    // What the last frame's voices showed, gathered under the read lock.
    std::vector<EnvelopeReadbackData> frameEnvelopes;
    std::vector<WavetableReadbackData> frameWavetables;
    std::vector<SampleReadbackData> frameSamples;
    ReadbackRingBuffer envelopeRingBuffer{int32_t(sizeof(EnvelopeReadbackData))};
    ReadbackRingBuffer sampleRingBuffer{int32_t(sizeof(SampleReadbackData))};
    ReadbackRingBuffer wavetableRingBuffer{int32_t(sizeof(WavetableReadbackData))};
};

} // namespace ostra
