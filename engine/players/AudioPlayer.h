#pragma once
// A song clock that feeds an output stream in real time. The stream thread
// asks for audio; each audio frame reads the model under the read side of
// the project's player lock, releases it, and only then renders through
// the sound engine, so that edits on the UI thread wait at most for one
// frame's model work. Every rendered frame goes to the oscilloscope, the
// first frame of each request also to the channel-meter ring.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/players/BasePlayer.h"
#include "engine/readback/ReadbackData.h"
#include "engine/readback/ReadbackRingBuffer.h"

namespace ostra {

class AudioBufferQueue;
class IAudioStream;
class IOscilloscope;

class AudioPlayer : public BasePlayer {
public:
    // One rendered audio frame with what the displays need of it.
    struct FrameAudioData {
        AlignedAudioBuffer* samples = nullptr;
        int32_t frameNumber = 0;
        int32_t playPositionTick = 0;
        int32_t triggerSample = -2;
        float cpuUsage = 0.0f;
        bool clipped = false;
        std::vector<EnvelopeReadbackData> envelopeValues;
        std::vector<SampleReadbackData> samplePositions;
        std::vector<WavetableReadbackData> wavetablePositions;
        std::vector<MeterReadbackData> meterValues;
    };

    // The stream stays owned by the caller.
    AudioPlayer(IAudioStream* stream, int32_t sampleRate, bool clipOutput, bool useRenderThread);
    ~AudioPlayer() override;

    // The stream's fill callback: renders enough audio frames for `wanted`
    // sample frames into the queue; true once the producer has finished.
    bool AudioBufferFillCallback(int32_t wanted, AudioBufferQueue& queue);
    void AudioStreamStartingCallback() {}
    void StartRenderThreadAndStream();
    void StopStreamAndClearRenderQueue();
    void Shutdown() override;
    void Dispose() override;

    bool IsPlaying() const;
    float AverageCpuUsage() const { return averageCpuUsage.load(std::memory_order_relaxed); }
    int32_t PlayPositionTick() const { return playPositionTick.load(std::memory_order_relaxed); }
    void ConnectOscilloscope(IOscilloscope* scope) { oscilloscope.store(scope, std::memory_order_release); }
    bool IsOscilloscopeConnected() const { return oscilloscope.load(std::memory_order_acquire) != nullptr; }
    float GetChannelMeter(int32_t channelId) const;
    bool AnyNonZeroChannelMeter() const;
    const ReadbackRingBuffer& MeterRingBuffer() const { return meterRingBuffer; }
    bool Stopping() const { return stopping.load(std::memory_order_relaxed); }

    // The audio players' seeks take the read lock themselves.
    void SeekToUnderReadLock(int32_t targetPlayerTick) override { SeekTo(targetPlayerTick); }
    void StartSeeking() override;
    void StopSeeking() override;
    void BeginAudioFrame() override;
    AlignedAudioBuffer* EndAudioFrame(bool& clipped) override;

protected:
    // One audio frame; false when the producer has finished (its last frame
    // is still delivered).
    virtual bool RenderAudioFrame() = 0;
    virtual void PreAudioStreamRefill(FrameAudioData& frame, bool first);
    // Renders the frame (outside the player lock) and packs it.
    virtual FrameAudioData* GetFrameAudioData();

    IAudioStream* audioStream = nullptr;
    std::atomic<int32_t> playPositionTick{0};

private:
    FrameAudioData* TakeFreeFrameAudioData();
    void ReturnFrameAudioData(FrameAudioData* frame);

    std::atomic<IOscilloscope*> oscilloscope{nullptr};
    FrameAudioData* lastFrameAudioData = nullptr;
    // Only the stream thread takes and returns records; one is in flight
    // at a time, so the pool stays tiny and never allocates once warm.
    std::vector<std::unique_ptr<FrameAudioData>> framePool_;
    std::vector<FrameAudioData*> freeFrameAudioData;
    ReadbackRingBuffer meterRingBuffer{int32_t(sizeof(MeterReadbackData))};
    std::atomic<float> averageCpuUsage{0.0f};
    bool useRenderThread = false;
    std::atomic<bool> stopping{false};
    bool holdsReadLock_ = false;
};

} // namespace ostra
