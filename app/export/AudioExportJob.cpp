/*
 * Renders a song to float samples and holds the finished file in memory until it is written out.
 * Start launches Run on a worker thread, Run passes the samples to Encode, and FileSize and
 * WriteFile read the result after Join. Encode fills either the WAV header and samples or the
 * Vorbis bytes, and later calls tell the format by which of these is set.
 */
#include "app/export/AudioExportJob.h"

#include <bit>

#include "engine/players/WavPlayer.h"
#include "model/project/ExportKinds.h"
#include "platform/media/VorbisFile.h"
#include "platform/media/WaveFile.h"

namespace ostra {

namespace {

constexpr int ExportChannels = 2;

} // namespace

AudioExportJob::AudioExportJob(AudioExportRequest request, ISlowTaskInterface& progress)
    : request(std::move(request)), progress(progress)
{
}

// The worker uses this object through its captured pointer, so destruction waits for it; a running
// render is not cancelled here.
AudioExportJob::~AudioExportJob() { Join(); }

void AudioExportJob::Start()
{
    worker = std::jthread([this] { Run(); });
}

void AudioExportJob::Join()
{
    if (worker.joinable())
        worker.join();
}

void AudioExportJob::Run()
{
    WavPlayer player(request.sampleRate, request.loopCount);
    player.SetChannelMask(request.channelMask);
    std::optional<std::vector<float>> rendered =
        request.song ? player.GetSongSamples(request.song, request.durationSeconds, &progress) : std::nullopt;
    // A render that finished but was cancelled meanwhile is dropped, leaving no file.
    if (rendered && !progress.ShouldAbort()) {
        progress.SetProgress(request.encodingStep, 0.0f);
        Encode(std::move(*rendered));
        progress.SetProgress(request.encodingStep, 1.0f);
    }
    // Done is signalled before the audio system is torn down, so seeing it does not replace Join.
    progress.MarkTaskDone();
    player.DeleteAudioSystem();
}

void AudioExportJob::Encode(std::vector<float>&& rendered)
{
    if (request.format == AudioExportFormat::WavFloat) {
        wavHeader = WaveFile::FloatHeader(rendered.size(), request.sampleRate, ExportChannels);
        if (wavHeader)
            samples = std::move(rendered);
    } else if (request.format == AudioExportFormat::Vorbis) {
        encoded = VorbisFile::Save(rendered, request.sampleRate, request.bitRate, ExportChannels, &progress);
    }
}

uint64_t AudioExportJob::FileSize() const
{
    // One second at 48000 Hz in two channels is 96000 floats, so 44 + 384000 = 384044 bytes.
    if (wavHeader)
        return wavHeader->size() + uint64_t(samples.size()) * sizeof(float);
    return encoded ? encoded->size() : 0;
}

bool AudioExportJob::WriteFile(std::ostream& stream) const
{
    static_assert(std::endian::native == std::endian::little, "float samples are written as little-endian bytes");
    if (wavHeader) {
        stream.write(reinterpret_cast<const char*>(wavHeader->data()), std::streamsize(wavHeader->size()));
        stream.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
    } else if (encoded) {
        stream.write(reinterpret_cast<const char*>(encoded->data()), std::streamsize(encoded->size()));
    } else {
        return false;
    }
    // Flushing first lets a failure of buffered bytes show in the stream state.
    stream.flush();
    return bool(stream);
}

} // namespace ostra
