/*
 * Fills stream requests with rendered audio frames and passes their meters, play position and load
 * on to the displays. For each frame the callback runs RenderAudioFrame and expects EndAudioFrame
 * to have left a record in lastFrameAudioData; it takes the record, publishes it through
 * PreAudioStreamRefill, queues the samples and returns the record to the pool. The player read
 * lock is held from BeginAudioFrame to EndAudioFrame, or for a whole seek, and holdsReadLock_
 * pairs the lock with its unlock.
 */
#include "engine/players/AudioPlayer.h"

#include "engine/players/AudioStreamStopping.h"
#include "engine/players/IOscilloscope.h"
#include "engine/readback/ReadbackQueries.h"
#include "model/song/Channel.h"
#include "model/project/Project.h"
#include "platform/audio/AlignedAudioBuffer.h"
#include "platform/audio/AudioBufferQueue.h"
#include "platform/audio/IAudioStream.h"

namespace ostra {

namespace {

// The single-precision value just under 0.01 that the smoothing has always
// used; with 0.99 the weights do not quite sum to one.
constexpr float kCpuUsageNewWeight = 0.00999999f;
constexpr float kCpuUsageOldWeight = 0.99f;
constexpr float kSilentRms = 0.001f;

} // namespace

AudioPlayer::AudioPlayer(IAudioStream* stream, int32_t sampleRate, bool clipOutput, bool renderThread)
    : BasePlayer(sampleRate), audioStream(stream)
{
    // A separate render thread is never used: every frame renders inline
    // in the fill callback.
    useRenderThread = renderThread && stream != nullptr;
    monitorUserModification = true;
    this->clipOutput = clipOutput;
    framePool_.reserve(4);
    freeFrameAudioData.reserve(4);
}

AudioPlayer::~AudioPlayer()
{
    // A frame that was rendered but not collected still owns its buffer; the record itself belongs
    // to framePool_.
    if (lastFrameAudioData && lastFrameAudioData->samples)
        lastFrameAudioData->samples->Release();
}

bool AudioPlayer::AudioBufferFillCallback(int32_t wanted, AudioBufferQueue& queue)
{
    // Rounds up to whole audio frames, so the queue may receive more than was asked for: one
    // sample frame over a multiple of FrameSize costs another full frame.
    const int32_t count = (wanted + FrameSize - 1) / FrameSize;
    bool finished = false;
    for (int32_t i = 0; i < count && !finished; ++i) {
        finished = !RenderAudioFrame();
        FrameAudioData* frame = lastFrameAudioData;
        lastFrameAudioData = nullptr;
        if (!frame)
            break;
        // This runs before the buffer goes to the queue, because the oscilloscope still reads the
        // samples here.
        PreAudioStreamRefill(*frame, i == 0);
        if (frame->samples && !queue.Enqueue(frame->samples))
            frame->samples->Release();
        frame->samples = nullptr;
        ReturnFrameAudioData(frame);
    }
    return finished;
}

void AudioPlayer::StartRenderThreadAndStream()
{
    if (!audioStream)
        return;
    StopAudioStream(*audioStream, Project());
    audioStream->Start([this](int32_t wanted, AudioBufferQueue& queue) { return AudioBufferFillCallback(wanted, queue); },
                       [this] { AudioStreamStartingCallback(); });
}

void AudioPlayer::StopStreamAndClearRenderQueue()
{
    stopping = true;
    if (audioStream)
        StopAudioStream(*audioStream, Project());
    stopping = false;
}

void AudioPlayer::Shutdown()
{
    // The stream thread walks channelStates while it renders, so it has to be stopped before they
    // are cleared.
    StopStreamAndClearRenderQueue();
    channelStates.clear();
    audioStream = nullptr;
}

void AudioPlayer::Dispose()
{
    channelStates.clear();
    DeleteAudioSystem();
    meterRingBuffer.Dispose();
}

bool AudioPlayer::IsPlaying() const
{
    return audioStream && audioStream->IsPlaying();
}

float AudioPlayer::GetChannelMeter(int32_t channelId) const
{
    return ReadbackQueries::GetChannelMeter(meterRingBuffer, channelId);
}

bool AudioPlayer::AnyNonZeroChannelMeter() const
{
    return IsPlaying() && ReadbackQueries::AnyNonZeroChannelMeter(meterRingBuffer);
}

void AudioPlayer::StartSeeking()
{
    if (ostra::Project* project = Project()) {
        project->LockPlayerRead();
        holdsReadLock_ = true;
    }
    seeking = true;
}

void AudioPlayer::StopSeeking()
{
    seeking = false;
    // The flag is set only when there was a project, so Project() is not null here as long as the
    // song has not changed since.
    if (holdsReadLock_) {
        holdsReadLock_ = false;
        Project()->UnlockPlayerRead();
    }
}

void AudioPlayer::BeginAudioFrame()
{
    if (ostra::Project* project = Project()) {
        project->LockPlayerRead();
        holdsReadLock_ = true;
    }
    BasePlayer::BeginAudioFrame();
}

AlignedAudioBuffer* AudioPlayer::EndAudioFrame(bool& clipped)
{
    // Unlocking comes before GetFrameAudioData, which renders, so a long render does not hold up
    // an edit.
    if (holdsReadLock_) {
        holdsReadLock_ = false;
        Project()->UnlockPlayerRead();
    }
    FrameAudioData* frame = GetFrameAudioData();
    lastFrameAudioData = frame;
    clipped = frame->clipped;
    // The buffer travels in the record, so the caller gets null and has nothing to release.
    return nullptr;
}

AudioPlayer::FrameAudioData* AudioPlayer::GetFrameAudioData()
{
    FrameAudioData* frame = TakeFreeFrameAudioData();
    bool clipped = false;
    frame->samples = BasePlayer::EndAudioFrame(clipped);
    frame->playPositionTick = SongTick();
    frame->frameNumber = FrameNumber();
    frame->cpuUsage = CpuUsage();
    frame->clipped = clipped;
    // The read lock is released by now: only what the states keep may be read.
    for (const auto& state : channelStates) {
        const float rms = state->GetSynthRmsValue();
        if (rms > kSilentRms && state->ChannelId() >= 0)
            frame->meterValues.push_back({frame->frameNumber, state->ChannelId(), rms});
    }
    return frame;
}

void AudioPlayer::PreAudioStreamRefill(FrameAudioData& frame, bool first)
{
    if (first)
        playPositionTick.store(frame.playPositionTick, std::memory_order_relaxed);
    // Moves about a hundredth of the way to the new value: an average of 0.5 and a frame at 1.0
    // give about 0.505. A separate load and store suffice because only this method writes the
    // average.
    averageCpuUsage.store(frame.cpuUsage * kCpuUsageNewWeight +
                              averageCpuUsage.load(std::memory_order_relaxed) * kCpuUsageOldWeight,
                          std::memory_order_relaxed);
    if (IOscilloscope* scope = oscilloscope.load(std::memory_order_acquire); scope && frame.samples)
        scope->AddSamples(frame.samples, frame.clipped, frame.triggerSample);
    if (first) {
        // When no channel was above the threshold a marker is written instead, so the ring moves
        // on during silence too.
        if (frame.meterValues.empty()) {
            const MeterReadbackData marker = MeterReadbackData::Marker(frame.frameNumber);
            meterRingBuffer.WriteData(std::span<const MeterReadbackData>(&marker, 1));
        } else {
            meterRingBuffer.WriteData(std::span<const MeterReadbackData>(frame.meterValues));
        }
    }
    frame.meterValues.clear();
}

AudioPlayer::FrameAudioData* AudioPlayer::TakeFreeFrameAudioData()
{
    if (freeFrameAudioData.empty()) {
        framePool_.push_back(std::make_unique<FrameAudioData>());
        // Records live on the heap, so their addresses stay valid when framePool_ grows.
        FrameAudioData* frame = framePool_.back().get();
        frame->meterValues.reserve(MaxChannels > 256 ? 256 : MaxChannels);
        return frame;
    }
    FrameAudioData* frame = freeFrameAudioData.back();
    freeFrameAudioData.pop_back();
    return frame;
}

void AudioPlayer::ReturnFrameAudioData(FrameAudioData* frame)
{
    // Clearing keeps the vectors' capacity, so a reused record need not allocate for the same
    // amount of data.
    frame->envelopeValues.clear();
    frame->samplePositions.clear();
    frame->wavetablePositions.clear();
    frame->meterValues.clear();
    freeFrameAudioData.push_back(frame);
}

} // namespace ostra
