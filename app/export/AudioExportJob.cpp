#include "app/export/AudioExportJob.h"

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
    std::optional<std::vector<float>> samples =
        request.song ? player.GetSongSamples(request.song, request.durationSeconds, &progress) : std::nullopt;
    if (samples && !progress.ShouldAbort()) {
        progress.SetProgress(request.encodingStep, 0.0f);
        fileBytes = Encode(*samples);
        // The samples go before the next step, so at most the samples and
        // the file are held at once.
        samples.reset();
        progress.SetProgress(request.encodingStep, 1.0f);
    }
    progress.MarkTaskDone();
    player.DeleteAudioSystem();
}

std::optional<std::vector<uint8_t>> AudioExportJob::Encode(const std::vector<float>& samples)
{
    if (request.format == AudioExportFormat::WavFloat)
        return WaveFile::Save(samples, request.sampleRate, ExportChannels);
    if (request.format == AudioExportFormat::Vorbis)
        return VorbisFile::Save(samples, request.sampleRate, request.bitRate, ExportChannels, &progress);
    return std::nullopt;
}

bool AudioExportJob::WriteFile(std::ostream& stream, const std::vector<uint8_t>& bytes)
{
    stream.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    stream.flush();
    return bool(stream);
}

} // namespace ostra
