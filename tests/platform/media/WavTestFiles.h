#pragma once
// Builds small RIFF/WAVE files chunk by chunk for the WAV reader tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ostra::testing {

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutU32(Bytes& b, uint32_t v)
{
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}

struct RiffChunk {
    std::string id;
    Bytes body;
    // When set, the chunk claims this size instead of its body's.
    int64_t claimedSize = -1;
};

inline Bytes FormatBody(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits)
{
    Bytes b;
    PutU16(b, format);
    PutU16(b, channels);
    PutU32(b, rate);
    PutU32(b, rate * channels * bits / 8);
    PutU16(b, static_cast<uint16_t>(channels * bits / 8));
    PutU16(b, bits);
    return b;
}

// The 40-byte extensible form; subFormat is the 2-byte code at the start of
// the sub-format GUID, standardTail whether the GUID's rest is the standard one.
inline Bytes ExtensibleFormatBody(uint16_t subFormat, uint16_t channels, uint32_t rate, uint16_t bits,
                                  bool standardTail = true)
{
    Bytes b = FormatBody(0xFFFE, channels, rate, bits);
    PutU16(b, 22);
    PutU16(b, bits);
    PutU32(b, channels == 2 ? 3 : 4);
    PutU16(b, subFormat);
    const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    for (uint8_t t : tail)
        b.push_back(standardTail ? t : static_cast<uint8_t>(t ^ 0x5A));
    return b;
}

// Where odd-sized chunks get the pad byte that should follow them; many
// writers leave it out.
enum class PadBytes { Everywhere, NotAfterTheLastChunk, Nowhere };

inline Bytes MakeRiff(const std::vector<RiffChunk>& chunks, PadBytes pad = PadBytes::Everywhere)
{
    Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (size_t i = 0; i < chunks.size(); i++) {
        const auto& c = chunks[i];
        b.insert(b.end(), c.id.begin(), c.id.end());
        PutU32(b, static_cast<uint32_t>(c.claimedSize >= 0 ? c.claimedSize : static_cast<int64_t>(c.body.size())));
        b.insert(b.end(), c.body.begin(), c.body.end());
        const bool last = i + 1 == chunks.size();
        if ((c.body.size() & 1) && (pad == PadBytes::Everywhere || (pad == PadBytes::NotAfterTheLastChunk && !last)))
            b.push_back(0);
    }
    uint32_t riffSize = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(&b[4], &riffSize, 4);
    return b;
}

inline Bytes Samples16(const std::vector<int16_t>& values)
{
    Bytes b;
    for (int16_t v : values)
        PutU16(b, static_cast<uint16_t>(v));
    return b;
}

} // namespace ostra::testing
