#pragma once
// Encodes float samples to Ogg Vorbis, with progress and cancel, and decodes
// Ogg Vorbis data back to floats.
#include <cstdint>
#include <mutex>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/ISlowTaskInterface.h"

namespace ostra {

class VorbisFile {
public:
    // wavData holds the channels interleaved; bitRate is in kbit/s.
    static bool Save(std::span<const float> wavData, std::ostream& stream, int sampleRate, int bitRate, int channels,
                     ISlowTaskInterface* slowTask);
    static bool Save(std::span<const float> wavData, const std::string& path, int sampleRate, int bitRate,
                     int channels, ISlowTaskInterface* slowTask);
    // The encoded file's bytes; none when encoding failed or was cancelled.
    static std::optional<std::vector<uint8_t>> Save(std::span<const float> wavData, int sampleRate, int bitRate,
                                                    int channels, ISlowTaskInterface* slowTask)
    {
        return Encode(wavData, sampleRate, bitRate, channels, slowTask);
    }
    static std::optional<std::vector<float>> Load(std::span<const uint8_t> oggData);

private:
    static std::optional<std::vector<uint8_t>> Encode(std::span<const float> wavData, int sampleRate, int bitRate,
                                                      int channels, ISlowTaskInterface* slowTask);
    static bool EncodeProgressCallback(int readSample);

    // The encoder's callback carries no context, so the running encode's
    // progress target lives here; the lock keeps encodes one at a time.
    static std::mutex encodeLock;
    static ISlowTaskInterface* staticSlowTask;
    static float staticInvWavDataLength;
};

} // namespace ostra
