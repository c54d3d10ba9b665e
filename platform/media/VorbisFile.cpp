/*
 * Wraps the Ogg Vorbis coder with size checks, progress reporting and output to memory, a stream
 * or a path. The saving functions let Encode finish before they write, so a failed or cancelled
 * encode leaves the target untouched. Load goes the other way and copies the coder's buffer into a
 * vector before releasing it.
 */
#include "platform/media/VorbisFile.h"

#include <climits>

#include "platform/AtomicFile.h"
#include "platform/media/VorbisModule.h"

namespace ostra {

std::mutex VorbisFile::encodeLock;
ISlowTaskInterface* VorbisFile::staticSlowTask = nullptr;
float VorbisFile::staticInvWavDataLength = 0;

// Runs inside VorbisOggEncode, while Encode holds encodeLock, so the static fields belong to the
// current encode. Returning false stops it.
bool VorbisFile::EncodeProgressCallback(int readSample)
{
    if (!staticSlowTask)
        return true;
    // With 4096 mono samples, the first block of 1024 reports 1024 / 4096 = 0.25.
    staticSlowTask->SetProgress(static_cast<float>(readSample) * staticInvWavDataLength);
    return !staticSlowTask->ShouldAbort();
}

std::optional<std::vector<uint8_t>> VorbisFile::Encode(std::span<const float> wavData, int sampleRate, int bitRate,
                                                       int channels, ISlowTaskInterface* slowTask)
{
    // The coder takes its length as an int, so larger inputs are refused before the cast.
    if (wavData.empty() || wavData.size() > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    int n = static_cast<int>(wavData.size());
    std::vector<uint8_t> output;
    int written;
    {
        std::lock_guard lock(encodeLock);
        staticSlowTask = slowTask;
        staticInvWavDataLength = 1.0f / static_cast<float>(n);
        written = VorbisOggEncode(sampleRate, channels, n, wavData.data(), bitRate, output, EncodeProgressCallback);
        // Cleared so that no pointer to the caller's task outlives the encode.
        staticSlowTask = nullptr;
    }
    if (written < 1)
        return std::nullopt;
    output.resize(static_cast<size_t>(written));
    return output;
}

bool VorbisFile::Save(std::span<const float> wavData, std::ostream& stream, int sampleRate, int bitRate, int channels,
                      ISlowTaskInterface* slowTask)
{
    auto bytes = Encode(wavData, sampleRate, bitRate, channels, slowTask);
    if (!bytes)
        return false;
    stream.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // Reports the stream's state after the write, so a stream that had failed earlier also gives
    // false.
    return static_cast<bool>(stream);
}

bool VorbisFile::Save(std::span<const float> wavData, const std::string& path, int sampleRate, int bitRate,
                      int channels, ISlowTaskInterface* slowTask)
{
    auto bytes = Encode(wavData, sampleRate, bitRate, channels, slowTask);
    if (!bytes)
        return false;
    return AtomicFile::Write(path, std::span<const char>(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::optional<std::vector<float>> VorbisFile::Load(std::span<const uint8_t> oggData)
{
    if (oggData.empty() || oggData.size() > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    int count = 0;
    float* samples = VorbisOggDecode(static_cast<int>(oggData.size()), oggData.data(), count);
    if (!samples)
        return std::nullopt;
    // A buffer without samples still has to be released before leaving.
    if (count <= 0) {
        VorbisOggFree(samples);
        return std::nullopt;
    }
    std::vector<float> result(samples, samples + count);
    VorbisOggFree(samples);
    return result;
}

} // namespace ostra
