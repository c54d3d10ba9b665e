/*
 * Plays raw sample previews through a small audio system of its own, one sample-preview generator
 * per voice. PlaySample captures everything a preview needs and queues it; the stream's fill
 * callback frees finished voices, handles the requests, renders fixed-size frames and publishes
 * the play positions in a ring. The UI queries read that ring and not the playing list, which the
 * callback changes. Voices are tracked in freeVoiceMask, where a set bit means free, and each
 * voice holds the data blocks its generator points into.
 */
#include "engine/players/SamplePlayer.h"

#include <bit>

#include "engine/players/AudioStreamStopping.h"
#include "engine/readback/ReadbackData.h"
#include "engine/readback/ReadbackQueries.h"
#include "generators/samples/Dpcm1BitSampleData.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleData.h"
#include "model/samples/SampleFormat.h"
#include "platform/audio/AlignedAudioBuffer.h"
#include "platform/audio/AlignedAudioBufferPool.h"
#include "platform/audio/AudioBufferQueue.h"
#include "platform/audio/IAudioStream.h"

namespace ostra {

namespace {

// Samples rendered per call, the same number as BasePlayer::FrameSize.
constexpr int32_t kFrameSize = 32;

// Returns -1 for a format the preview generator is not given here; CapturePreview then refuses the
// sample.
int32_t FormatCode(HashName format)
{
    if (format == SampleFormat::PcmFloat)
        return SamplePlayer::SamplePreviewFormatPcmFloat;
    if (format == SampleFormat::Pcm7Bit)
        return SamplePlayer::SamplePreviewFormatPcm7Bit;
    if (format == SampleFormat::Dpcm1Bit)
        return SamplePlayer::SamplePreviewFormatDpcm;
    if (format == SampleFormat::AdpcmA)
        return SamplePlayer::SamplePreviewFormatAdpcmA;
    if (format == SampleFormat::AdpcmB)
        return SamplePlayer::SamplePreviewFormatAdpcmB;
    return -1;
}

} // namespace

SamplePlayer::SamplePlayer(ostra::Project* owner, IAudioStream* stream, int32_t rate)
    : project(owner), sampleRate(rate), audioStream(stream),
      sampleRingBuffer(int32_t(sizeof(SampleReadbackData)))
{
    playingSamples.reserve(MaxVoices);
    records.reserve(MaxVoices);
}

SamplePlayer::~SamplePlayer()
{
    DeleteAudioSystem();
}

void SamplePlayer::Start()
{
    if (!audioStream)
        return;
    frameNumber = 0;
    freeVoiceMask = InitialVoiceMask;
    CreateAudioSystem();
    StopAudioStream(*audioStream, project);
    audioStream->Start([this](int32_t wanted, AudioBufferQueue& queue) { return AudioBufferFillCallback(wanted, queue); },
                       {});
}

void SamplePlayer::CreateAudioSystem()
{
    DeleteAudioSystem();
    system = OstraCore::CreateAudioSystem(sampleRate);
    synth = OstraCore::CreateSynth(system, nullptr);
    for (int32_t i = 0; i < MaxVoices; ++i) {
        // The rest of the class uses the array index as the voice number, so it relies on a new
        // synth handing out voices 0, 1, 2 and so on in order.
        const int32_t voice = OstraCore::AllocSynthVoice(synth);
        generators[size_t(i)] = OstraCore::CreateGenerator(synth, voice, OstraCore::TYPE_SAMPLE_PREVIEW);
    }
}

// Can be called repeatedly, since a null system returns at once. The system is deleted before the
// data blocks are let go because its generators hold raw pointers into them.
void SamplePlayer::DeleteAudioSystem()
{
    if (!system)
        return;
    OstraCore::DeleteAudioSystem(system);
    system = nullptr;
    synth = nullptr;
    generators.fill(nullptr);
    for (auto& block : voiceLeftBlocks)
        block.reset();
    for (auto& block : voiceRightBlocks)
        block.reset();
}

void SamplePlayer::Shutdown()
{
    // The stream stops first, because the fill callback uses the system, the playing list and the
    // voices torn down below.
    if (audioStream)
        StopAudioStream(*audioStream, project);
    // With the stream cleared, a later Start or PlaySample on this player does nothing.
    audioStream = nullptr;
    DeleteAudioSystem();
    playingSamples.clear();
    QueuedSample dropped;
    while (sampleQueue.TryPop(dropped)) {
    }
}

void SamplePlayer::Dispose()
{
    DeleteAudioSystem();
    sampleRingBuffer.Dispose();
}

bool SamplePlayer::IsPlaying() const
{
    return audioStream && audioStream->IsPlaying();
}

// Picks the source data when asked to, when there is no target, or when the target is a
// pass-through; otherwise the processed target. On failure preview is left untouched.
bool SamplePlayer::CapturePreview(const Sample& sample, bool source, PreviewData& preview)
{
    const SampleData* target = sample.TargetData();
    const SampleData* data = source || !target || target->IsPassThrough() ? sample.SourceData() : target;
    if (!data)
        return false;
    const int32_t format = FormatCode(data->FormatName());
    if (format < 0)
        return false;
    preview.SampleId = sample.Id();
    preview.Source = source;
    preview.Format = format;
    preview.SampleRate = data->SampleRate();
    preview.NumSamples = data->NumSamples();
    preview.Left = data->DataPointerLeft();
    preview.Right = data->DataPointerRight();
    // The blocks travel with the raw pointers, so the audio data outlives the request even if the
    // sample changes before the stream thread gets to it.
    preview.LeftBlock = data->DataBlockLeft();
    preview.RightBlock = data->DataBlockRight();
    const auto* dpcm = dynamic_cast<const Dpcm1BitSampleData*>(data);
    // Only 1-bit DPCM data has a starting DAC value; StartPreview sends it for that format alone.
    preview.DacStart = dpcm ? dpcm->DacInitialValue() : 0;
    return true;
}

void SamplePlayer::PlaySample(const Sample* sample, bool source)
{
    if (!IsPlaying() || !sample)
        return;
    PreviewData preview;
    if (CapturePreview(*sample, source, preview))
        sampleQueue.TryPush(std::move(preview));
}

void SamplePlayer::StopAllSamples()
{
    if (!IsPlaying())
        return;
    // The stop also cancels what was asked for before it.
    QueuedSample dropped;
    while (sampleQueue.TryPop(dropped)) {
    }
    // The callback treats a negative SampleId as the stop request, so a default QueuedSample has
    // to carry one.
    sampleQueue.TryPush(QueuedSample{});
}

// Runs before new requests are read, so a voice that has just finished can be used in the same
// callback. Its data blocks stay held until the voice is reused or the system is deleted.
void SamplePlayer::FreeFinishedPreviews()
{
    for (size_t i = playingSamples.size(); i-- > 0;) {
        const int32_t voice = playingSamples[i].VoiceIndex;
        if (!OstraCore::IsGeneratorDonePlaying(generators[size_t(voice)]))
            continue;
        playingSamples.erase(playingSamples.begin() + std::ptrdiff_t(i));
        OstraCore::SetSynthVoiceActive(synth, voice, 0);
        freeVoiceMask |= 1 << voice;
    }
}

void SamplePlayer::StopAllPreviews()
{
    for (const PlayingSample& playing : playingSamples)
        OstraCore::SetSynthVoiceActive(synth, playing.VoiceIndex, 0);
    playingSamples.clear();
    // Marks the voices free in one step; their blocks remain until StartPreview replaces them.
    freeVoiceMask = InitialVoiceMask;
}

// With no voice free the request is dropped; a running preview is never cut off for a new one.
void SamplePlayer::StartPreview(PreviewData& preview)
{
    if (freeVoiceMask == 0)
        return;
    // Takes the lowest free voice: a mask of binary 1100 gives voice 2 and leaves 1000.
    const int32_t voice = std::countr_zero(uint32_t(freeVoiceMask));
    OstraCore::GeneratorHandle generator = generators[size_t(voice)];
    playingSamples.push_back({preview.SampleId, voice, preview.Source});
    OstraCore::SetGeneratorParameter(generator, OstraCore::PARAM_PREVIEW_SAMPLE_FORMAT, float(preview.Format));
    OstraCore::SetGeneratorParameter(generator, OstraCore::PARAM_PREVIEW_SAMPLE_RATE, preview.SampleRate);
    OstraCore::SetGeneratorParameter(generator, OstraCore::PARAM_PREVIEW_SAMPLE_COUNT, float(preview.NumSamples));
    OstraCore::SetGeneratorParameterPointer(generator, OstraCore::PARAM_PREVIEW_SAMPLE_DATA_L, preview.Left);
    OstraCore::SetGeneratorParameterPointer(generator, OstraCore::PARAM_PREVIEW_SAMPLE_DATA_R, preview.Right);
    // Pointed at the new data: the old blocks may go.
    voiceLeftBlocks[size_t(voice)] = std::move(preview.LeftBlock);
    voiceRightBlocks[size_t(voice)] = std::move(preview.RightBlock);
    if (preview.Format == SamplePreviewFormatDpcm)
        OstraCore::SetGeneratorParameter(generator, OstraCore::PARAM_PREVIEW_DPCM_DAC, float(preview.DacStart));
    // The voice is activated and triggered only after its generator has format, rate, length and
    // data, so it cannot start on the previous preview's settings.
    OstraCore::SetSynthVoiceActive(synth, voice, 1);
    OstraCore::SetSynthVoiceParameter(synth, voice, OstraCore::PARAM_VOICE_TRIGGER, 0.0f);
    freeVoiceMask &= ~(1 << voice);
}

// Called once per fill, after the first frame is rendered, so frameNumber counts fills and not
// audio frames. Positions are cut to whole samples.
void SamplePlayer::WriteReadback()
{
    records.clear();
    for (const PlayingSample& playing : playingSamples) {
        float position = 0.0f;
        OstraCore::GetGeneratorParameter(generators[size_t(playing.VoiceIndex)], OstraCore::PARAM_PREVIEW_SAMPLE_POS,
                                         &position);
        records.push_back({frameNumber, 0, playing.SampleId, int32_t(position), playing.Source, {0, 0, 0}});
    }
    // The marker tells readers that this fill had nothing playing; without it the last positions
    // would remain the newest records.
    if (records.empty())
        records.push_back(SampleReadbackData::Marker(frameNumber));
    sampleRingBuffer.WriteData(std::span<const SampleReadbackData>(records));
    ++frameNumber;
}

bool SamplePlayer::AudioBufferFillCallback(int32_t wanted, AudioBufferQueue& queue)
{
    if (!system)
        return false;
    FreeFinishedPreviews();
    QueuedSample request;
    while (sampleQueue.TryPop(request)) {
        if (request.SampleId < 0)
            StopAllPreviews();
        else
            StartPreview(request);
    }
    // Rounds up to whole frames: 100 wanted samples become 4 frames, or 128 samples.
    const int32_t frames = (wanted + kFrameSize - 1) / kFrameSize;
    for (int32_t i = 0; i < frames; ++i) {
        AlignedAudioBuffer* buffer = AlignedAudioBufferPool::Get(kFrameSize, false);
        OstraCore::RenderAudioSystem(system, buffer->Data());
        if (i == 0)
            WriteReadback();
        // A buffer the queue refuses still belongs to this loop, so it is released here.
        if (!queue.Enqueue(buffer))
            buffer->Release();
    }
    return false;
}

int32_t SamplePlayer::GetPlayingSamplePositions(int32_t sampleId, std::span<int32_t> positions) const
{
    return ReadbackQueries::GetPlayingSamplePositions(sampleRingBuffer, sampleId, positions, true);
}

// The stream is checked first because a stopped stream writes no more markers, and the ring may
// still end with records of a playing sample.
bool SamplePlayer::AnySamplesPlaying() const
{
    return IsPlaying() && ReadbackQueries::AnySamplesPlaying(sampleRingBuffer);
}

} // namespace ostra
