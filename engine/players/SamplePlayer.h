#pragma once
// Plays project samples for preview on its own stream, independent of any
// song: a small native audio system of its own, one synth with eight
// preview voices. Requests come from the UI thread through a lock-free
// queue and start at the next fill; a finished preview frees its voice.
// Everything a preview plays is taken from the sample on the UI thread,
// and its data blocks travel with the request, so the stream thread never
// touches the sample and no edit frees data a voice still reads.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/readback/ReadbackData.h"
#include "engine/readback/ReadbackRingBuffer.h"
#include "ostracore/binding/OstraCore.h"
#include "platform/audio/BoundedConcurrentQueue.h"

namespace ostra {

class AudioBufferQueue;
class Blob;
class IAudioStream;
class Project;
class Sample;

class SamplePlayer {
public:
    static constexpr int32_t MaxVoices = 8;
    static constexpr int32_t InitialVoiceMask = 0xFF;
    static constexpr int32_t QueueCapacity = 64;
    // The native preview generator's codes for the sample formats.
    static constexpr int32_t SamplePreviewFormatPcmFloat = 0;
    static constexpr int32_t SamplePreviewFormatPcm7Bit = 1;
    static constexpr int32_t SamplePreviewFormatDpcm = 2;
    static constexpr int32_t SamplePreviewFormatAdpcmA = 3;
    static constexpr int32_t SamplePreviewFormatAdpcmB = 4;

    // What one preview plays, taken from the sample when it is asked for.
    struct PreviewData {
        int32_t SampleId = -1;
        bool Source = false;
        int32_t Format = 0;
        float SampleRate = 0.0f;
        int32_t NumSamples = 0;
        int32_t DacStart = 0;
        const void* Left = nullptr;
        const void* Right = nullptr;
        std::shared_ptr<const Blob> LeftBlock;
        std::shared_ptr<const Blob> RightBlock;
    };
    struct PlayingSample {
        int32_t SampleId = -1;
        int32_t VoiceIndex = -1;
        bool Source = false;
    };
    // A request; no data (SampleId -1) stops every preview.
    using QueuedSample = PreviewData;

    SamplePlayer(ostra::Project* project, IAudioStream* stream, int32_t sampleRate);
    ~SamplePlayer();
    SamplePlayer(const SamplePlayer&) = delete;
    SamplePlayer& operator=(const SamplePlayer&) = delete;

    void Start();
    void Shutdown();
    void Dispose();
    // UI thread.
    void PlaySample(const Sample* sample, bool source);
    void StopAllSamples();
    bool IsPlaying() const;
    int32_t GetPlayingSamplePositions(int32_t sampleId, std::span<int32_t> positions) const;
    bool AnySamplesPlaying() const;

    // The stream's fill callback; never finished.
    bool AudioBufferFillCallback(int32_t wanted, AudioBufferQueue& queue);
    // What a request for the sample would play; none for a format the
    // preview cannot play.
    static bool CapturePreview(const Sample& sample, bool source, PreviewData& preview);

    const ReadbackRingBuffer& SampleRingBuffer() const { return sampleRingBuffer; }
    int32_t FreeVoiceMask() const { return freeVoiceMask; }
    const std::vector<PlayingSample>& PlayingSamples() const { return playingSamples; }

private:
    void CreateAudioSystem();
    void DeleteAudioSystem();
    void FreeFinishedPreviews();
    void StartPreview(PreviewData& preview);
    void StopAllPreviews();
    void WriteReadback();

    ostra::Project* project;
    int32_t frameNumber = 0;
    int32_t sampleRate;
    int32_t freeVoiceMask = InitialVoiceMask;
    OstraCore::AudioSystemHandle system = nullptr;
    OstraCore::SynthHandle synth = nullptr;
    std::array<OstraCore::GeneratorHandle, MaxVoices> generators{};
    IAudioStream* audioStream;
    std::vector<PlayingSample> playingSamples;
    // The blocks each voice reads, kept until the voice is pointed elsewhere.
    std::array<std::shared_ptr<const Blob>, MaxVoices> voiceLeftBlocks;
    std::array<std::shared_ptr<const Blob>, MaxVoices> voiceRightBlocks;
    BoundedConcurrentQueue<QueuedSample> sampleQueue{QueueCapacity};
    std::vector<SampleReadbackData> records;
    ReadbackRingBuffer sampleRingBuffer;
};

} // namespace ostra
