#pragma once
// Reads RIFF/WAVE files into float channels and writes the canonical
// 44-byte-header form. The input of a load is untrusted: every size in it is
// checked against the bytes present.
#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace ostra {

class WaveFile {
public:
    static constexpr const char* InvalidHeaderMessage =
        "Invalid WAV file header. Make sure the file is a valid WAV file and is not corrupted.";
    static constexpr const char* MissingChunksMessage =
        "Cannot find format and data chunks. Make sure the file is a valid WAV file and is not corrupted.";
    static constexpr const char* IncompatibleFormatMessage =
        "Incompatible wave format. Only uncompressed 8/16/16/32-bit PCM, 32/64-bit float, mono and stereo wave "
        "files are supported.";

    // Each load gives the sample rate, the left (or only) channel and the right
    // channel, which stays empty for mono. On failure the rate is 0 and both
    // channels are empty.
    static bool Load(std::istream& stream, int& sampleRate, std::vector<float>& left, std::vector<float>& right);
    static bool Load(const std::string& path, int& sampleRate, std::vector<float>& left, std::vector<float>& right);
    static bool LoadFromResource(const std::string& name, int& sampleRate, std::vector<float>& left,
                                 std::vector<float>& right);
    static bool LoadInternal(std::span<const uint8_t> data, int& sampleRate, std::vector<float>& left,
                             std::vector<float>& right);

    // Writes the header and then the data bytes, which are already interleaved
    // little-endian frames: 32-bit floats for format 3, else 16-bit integers.
    // The stream stays open.
    static bool SaveInternal(std::span<const uint8_t> data, int format, std::ostream& stream, int sampleRate,
                             int channels);

    // The bytes of a whole file of interleaved 32-bit float samples (format
    // 3), built in one buffer. None when the data would not fit the 32-bit
    // sizes of the RIFF header: a wrapped size would make a corrupt file.
    static std::optional<std::vector<uint8_t>> Save(std::span<const float> samples, int sampleRate, int channels);
    // The 44 header bytes that go before `sampleCount` interleaved 32-bit
    // float samples, so a caller can write the samples from where they are
    // instead of copying them behind the header. None as for Save.
    static std::optional<std::array<uint8_t, 44>> FloatHeader(uint64_t sampleCount, int sampleRate, int channels);
    // The largest data chunk a file can describe.
    static constexpr uint64_t MaxDataBytes = 0xFFFFFFFFull - 36;
};

} // namespace ostra
