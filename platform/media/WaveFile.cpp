/*
 * Reads RIFF/WAVE data into one or two float channels and writes sample data behind a PCM-style
 * header. The loaders bring the bytes into memory and end in LoadInternal, which locates the
 * format and data chunks, settles the sample format, checks the sizes and then decodes sample by
 * sample. A load that returns false leaves a rate of 0 and empty channels. On the saving side,
 * SaveInternal writes ready-made bytes to a stream, while Save builds a complete float file in
 * memory on top of FloatHeader.
 */
#include "platform/media/WaveFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>

#include "platform/Resources.h"
#include "platform/log/Log.h"
#include "platform/media/WaveFormat.h"

namespace ostra {

namespace {

// The offset points at the chunk's body, past its 8-byte header. The size is what the file claims,
// and LoadInternal checks it before reading.
struct ChunkLocation {
    size_t offset = 0;
    size_t size = 0;
};

struct ChunkWalk {
    std::optional<size_t> formatOffset;
    std::optional<ChunkLocation> data;
};

// Little-endian: 10 27 00 00 in hex gives 10000. The casts come before the shifts because a top
// byte of 0x80 or more would not fit a signed int.
uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Whether a chunk header plausibly starts at `position`: an id of four
// letters, digits or spaces, and a size that fits in what follows.
bool HoldsChunkHeader(std::span<const uint8_t> data, size_t position)
{
    // The first test guards the subtraction in the second, which would wrap for a position past
    // the end.
    if (position > data.size() || data.size() - position < 8)
        return false;
    for (size_t i = 0; i < 4; ++i) {
        const uint8_t c = data[position + i];
        const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != ' ')
            return false;
    }
    return ReadU32(data.data() + position + 4) <= data.size() - position - 8;
}

// Chunks of odd size should be followed by a pad byte, but many writers leave
// it out: when the padded position holds no chunk header and the unpadded one
// does, the walk goes on from there.
size_t NextChunkPosition(std::span<const uint8_t> data, size_t body, size_t size)
{
    const size_t unpadded = body + size;
    if ((size & 1) == 0)
        return unpadded;
    const size_t padded = unpadded + 1;
    // For a 5-byte body at 20, the candidates are 25 and 26. The unpadded 25 is taken only when it
    // alone looks like a header; if both or neither do, the padded position wins.
    return !HoldsChunkHeader(data, padded) && HoldsChunkHeader(data, unpadded) ? unpadded : padded;
}

ChunkWalk WalkChunks(std::span<const uint8_t> data)
{
    ChunkWalk walk;
    // Skips "RIFF", the overall size and "WAVE", which LoadInternal has already checked for.
    size_t position = 12;
    // More than 8 bytes must remain, so the chunk header is readable and the body starts inside
    // the data. The walk ends once both chunks are found.
    while (position < data.size() && data.size() - position > 8 && !(walk.formatOffset && walk.data)) {
        const uint8_t* header = data.data() + position;
        size_t size = ReadU32(header + 4);
        size_t body = position + 8;
        // If a chunk repeats before the other kind turns up, the later one replaces it.
        if (std::memcmp(header, "fmt ", 4) == 0)
            walk.formatOffset = body;
        else if (std::memcmp(header, "data", 4) == 0)
            walk.data = ChunkLocation{body, size};
        // Tested after recording, so a chunk with too large a size is still found and judged by
        // LoadInternal. Stopping here also keeps the addition in NextChunkPosition within the
        // data.
        if (size > data.size() - body)
            break;
        position = NextChunkPosition(data, body, size);
    }
    return walk;
}

// The plain PCM format chunk has no extra-size field; when it is the last
// chunk of the file, the field is taken as 0 instead of failing the load.
constexpr size_t MinimalFormatSize = 16;

// Copies what the file still holds into a zeroed buffer, so FromBytes gets a full Size bytes even
// at the end of the data. The offset must not exceed the data size.
FormatSubChunk ReadFormat(std::span<const uint8_t> data, size_t offset)
{
    uint8_t bytes[FormatSubChunk::Size] = {};
    size_t available = std::min<size_t>(FormatSubChunk::Size, data.size() - offset);
    std::memcpy(bytes, data.data() + offset, available);
    return FormatSubChunk::FromBytes(bytes);
}

// An extensible format names its real sample format in an extension behind the format chunk.
// Nothing is returned only when that extension is cut off; with an unfamiliar GUID the extensible
// code itself comes back, which IsSupported then refuses.
std::optional<uint16_t> EffectiveFormat(std::span<const uint8_t> data, size_t offset, const FormatSubChunk& format)
{
    if (format.audioFormat != WAVE_FORMAT_EXTENSIBLE || format.extraParamSize != 22)
        return format.audioFormat;
    size_t at = offset + FormatSubChunk::Size;
    if (data.size() < at || data.size() - at < static_cast<size_t>(FormatSubChunkExtension::Size))
        return std::nullopt;
    auto extension = FormatSubChunkExtension::FromBytes(data.data() + at);
    if (extension.restOfGUID == defaultRestOfGUID)
        return extension.audioFormat;
    return format.audioFormat;
}

// Decides which pairs reach DecodeSample, whose default branch reads eight bytes as a double. A
// width added here needs its own case there.
bool IsSupported(uint16_t audioFormat, uint16_t bits)
{
    if (audioFormat == WAVE_FORMAT_PCM)
        return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (audioFormat == WAVE_FORMAT_IEEE_FLOAT)
        return bits == 32 || bits == 64;
    return false;
}

float DecodeSample(const uint8_t* p, uint16_t audioFormat, uint16_t bits)
{
    switch (bits) {
    case 8:
        // 8-bit samples are unsigned: 0 becomes -1 and 255 becomes 1.
        return (static_cast<float>(p[0]) - 127.5f) / 127.5f;
    case 16:
        // Dividing by 32767.5 puts 32767 just below 1 and -32768 just below -1.
        return static_cast<float>(static_cast<int16_t>(p[0] | (p[1] << 8))) / 32767.5f;
    case 24: {
        int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
        // Extends the sign by hand: FF FF FF reads as 16777215 and becomes -1.
        if (v & 0x800000)
            v -= 0x1000000;
        return static_cast<float>(v) / 8388607.5f;
    }
    case 32:
        if (audioFormat == WAVE_FORMAT_IEEE_FLOAT) {
            float f;
            // Copied because p need not be aligned for a float. The value is passed on unscaled
            // and unclamped.
            std::memcpy(&f, p, 4);
            return f;
        }
        return static_cast<float>(static_cast<int32_t>(ReadU32(p))) * (1.0f / 2147483648.0f);
    default: {
        double d;
        std::memcpy(&d, p, 8);
        return static_cast<float>(d);
    }
    }
}

// Resets the outputs and returns false, so a caller can leave with a single return statement.
// Without a message nothing is logged, which also lets it serve as the initial reset.
bool Fail(int& sampleRate, std::vector<float>& left, std::vector<float>& right, const char* message = nullptr)
{
    if (message)
        Log::LogMessage(LogSeverity::Error, message);
    sampleRate = 0;
    left.clear();
    right.clear();
    return false;
}

} // namespace

bool WaveFile::LoadInternal(std::span<const uint8_t> data, int& sampleRate, std::vector<float>& left,
                            std::vector<float>& right)
{
    Fail(sampleRate, left, right);
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0)
        return Fail(sampleRate, left, right, InvalidHeaderMessage);

    ChunkWalk walk = WalkChunks(data);
    if (!walk.formatOffset || !walk.data)
        return Fail(sampleRate, left, right, MissingChunksMessage);

    size_t formatOffset = *walk.formatOffset;
    // The offset lies inside the data because WalkChunks records only bodies that start there, so
    // the subtraction holds.
    if (data.size() - formatOffset < MinimalFormatSize)
        return Fail(sampleRate, left, right);
    auto format = ReadFormat(data, formatOffset);
    auto audioFormat = EffectiveFormat(data, formatOffset, format);
    if (!audioFormat)
        return Fail(sampleRate, left, right);

    uint16_t channels = format.numChannels;
    uint16_t bits = format.bitsPerSample;
    // Has to precede the remainder and division by channels further down.
    if (channels == 0)
        return Fail(sampleRate, left, right);
    // A rate of 0 (or one that does not fit the result) would only fail later,
    // as a division by zero in whoever plays the sample.
    bool rateUsable = format.sampleRate != 0 && format.sampleRate <= static_cast<uint32_t>(std::numeric_limits<int>::max());
    if (channels > 2 || !IsSupported(*audioFormat, bits) || !rateUsable)
        return Fail(sampleRate, left, right, IncompatibleFormatMessage);

    ChunkLocation chunk = *walk.data;
    // This test is what keeps the decoding loop inside the data.
    if (chunk.size > data.size() - chunk.offset)
        return Fail(sampleRate, left, right);

    size_t bytesPerSample = bits / 8;
    // Counts samples over both channels: 4002 bytes of 16-bit stereo are 2001 samples, which do
    // not pair up and are refused below.
    size_t samples = chunk.size / bytesPerSample;
    // A partial last frame, or 24-bit data cut inside a sample, is a damaged file.
    if (samples % channels != 0 || (bits == 24 && chunk.size % 3 != 0))
        return Fail(sampleRate, left, right);

    size_t frames = samples / channels;
    // Both vectors were cleared at the start, so right stays empty for a mono file.
    left.resize(frames);
    if (channels == 2)
        right.resize(frames);
    const uint8_t* p = data.data() + chunk.offset;
    for (size_t k = 0; k < samples; k++, p += bytesPerSample) {
        // Samples alternate between channels: in stereo, k = 5 goes to right[2].
        float value = DecodeSample(p, *audioFormat, bits);
        (k % channels == 0 ? left : right)[k / channels] = value;
    }
    sampleRate = static_cast<int>(format.sampleRate);
    return true;
}

bool WaveFile::Load(std::istream& stream, int& sampleRate, std::vector<float>& left, std::vector<float>& right)
{
    Fail(sampleRate, left, right);
    // The length comes from seeking to the end, so the stream must be seekable. Reading then
    // starts at the beginning, wherever the stream stood before.
    stream.seekg(0, std::ios::end);
    std::streamoff length = stream.tellg();
    stream.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, which must not reach the cast to size_t.
    if (length < 0 || !stream)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!stream.read(reinterpret_cast<char*>(bytes.data()), length))
        return false;
    return LoadInternal(bytes, sampleRate, left, right);
}

bool WaveFile::Load(const std::string& path, int& sampleRate, std::vector<float>& left, std::vector<float>& right)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return Fail(sampleRate, left, right);
    return Load(stream, sampleRate, left, right);
}

bool WaveFile::LoadFromResource(const std::string& name, int& sampleRate, std::vector<float>& left,
                                std::vector<float>& right)
{
    auto bytes = Resources::Find(name);
    if (!bytes)
        return Fail(sampleRate, left, right);
    return LoadInternal(*bytes, sampleRate, left, right);
}

// The data is already in sample form; format only selects 32 bits for float and 16 otherwise, so
// the bytes have to match it. Exceptions raised along the way come back as false.
bool WaveFile::SaveInternal(std::span<const uint8_t> data, int format, std::ostream& stream, int sampleRate,
                            int channels)
{
    try {
        uint32_t bits = format == WAVE_FORMAT_IEEE_FLOAT ? 32 : 16;
        PCMWaveHeader header;
        // The RIFF size leaves out its own first 8 bytes: the 44-byte header contributes 36, so
        // 1000 data bytes give 1036.
        header.chunkSize = static_cast<uint32_t>(data.size() + 36);
        header.audioFormat = static_cast<uint16_t>(format);
        header.numChannels = static_cast<uint16_t>(channels);
        header.sampleRate = static_cast<uint32_t>(sampleRate);
        // Stereo at 44100 Hz with 16 bits gives 2 * 44100 * 16 / 8 = 176400 bytes per second.
        header.byteRate = static_cast<uint32_t>(channels) * static_cast<uint32_t>(sampleRate) * bits / 8;
        header.blockAlign = static_cast<uint16_t>(channels * bits / 8);
        header.bitsPerSample = static_cast<uint16_t>(bits);
        header.subChunk2Size = static_cast<uint32_t>(data.size());
        auto bytes = header.ToBytes();
        stream.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        stream.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        return static_cast<bool>(stream);
    } catch (...) {
        return false;
    }
}

// sampleCount counts floats over all channels, not frames.
std::optional<std::array<uint8_t, 44>> WaveFile::FloatHeader(uint64_t sampleCount, int sampleRate, int channels)
{
    const uint64_t dataBytes = sampleCount * sizeof(float);
    // The limit is divided rather than the count multiplied, so a count large enough to wrap
    // dataBytes is still refused before that value is used.
    if (sampleCount > MaxDataBytes / sizeof(float) || channels <= 0 || sampleRate <= 0)
        return std::nullopt;
    constexpr uint32_t bits = 32;
    PCMWaveHeader header;
    header.chunkSize = static_cast<uint32_t>(dataBytes + 36);
    header.audioFormat = WAVE_FORMAT_IEEE_FLOAT;
    header.numChannels = static_cast<uint16_t>(channels);
    header.sampleRate = static_cast<uint32_t>(sampleRate);
    header.byteRate = static_cast<uint32_t>(channels) * static_cast<uint32_t>(sampleRate) * bits / 8;
    header.blockAlign = static_cast<uint16_t>(uint32_t(channels) * bits / 8);
    header.bitsPerSample = static_cast<uint16_t>(bits);
    header.subChunk2Size = static_cast<uint32_t>(dataBytes);
    return header.ToBytes();
}

std::optional<std::vector<uint8_t>> WaveFile::Save(std::span<const float> samples, int sampleRate, int channels)
{
    // The floats are copied as they lie in memory, so a big-endian build has to stop here instead
    // of writing swapped samples.
    static_assert(std::endian::native == std::endian::little, "float samples are copied as little-endian bytes");
    const auto headerBytes = FloatHeader(samples.size(), sampleRate, channels);
    if (!headerBytes)
        return std::nullopt;
    const size_t dataBytes = samples.size() * sizeof(float);
    // Reserved and appended, so the buffer is written once rather than
    // cleared first.
    std::vector<uint8_t> file;
    // 1000 floats reserve 44 + 4000 = 4044 bytes, so neither insert has to reallocate.
    file.reserve(headerBytes->size() + dataBytes);
    file.insert(file.end(), headerBytes->begin(), headerBytes->end());
    const auto* data = reinterpret_cast<const uint8_t*>(samples.data());
    file.insert(file.end(), data, data + dataBytes);
    return file;
}

} // namespace ostra
