/*
 * Converts the WAVE structures to and from their little-endian byte layout, field by field, so
 * neither host byte order nor struct padding affects the result. ToBytes builds the whole header,
 * while the two FromBytes functions fill a structure from a bare pointer. They check no length, so
 * the caller must have the structure's Size bytes present.
 */
#include "platform/media/WaveFormat.h"

#include <algorithm>
#include <cstring>

namespace ostra {

namespace {

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t ReadU32(const uint8_t* p)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void WriteU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void WriteU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

std::array<uint8_t, PCMWaveHeader::Size> PCMWaveHeader::ToBytes() const
{
    std::array<uint8_t, Size> b{};
    std::memcpy(&b[0], chunkId.data(), 4);
    WriteU32(&b[4], chunkSize);
    std::memcpy(&b[8], format.data(), 4);
    std::memcpy(&b[12], subChunk1Id.data(), 4);
    WriteU32(&b[16], subChunk1Size);
    WriteU16(&b[20], audioFormat);
    WriteU16(&b[22], numChannels);
    WriteU32(&b[24], sampleRate);
    WriteU32(&b[28], byteRate);
    WriteU16(&b[32], blockAlign);
    WriteU16(&b[34], bitsPerSample);
    std::memcpy(&b[36], subChunk2Id.data(), 4);
    WriteU32(&b[40], subChunk2Size);
    return b;
}

FormatSubChunk FormatSubChunk::FromBytes(const uint8_t* p)
{
    FormatSubChunk f;
    f.audioFormat = ReadU16(p);
    f.numChannels = ReadU16(p + 2);
    f.sampleRate = ReadU32(p + 4);
    f.byteRate = ReadU32(p + 8);
    f.blockAlign = ReadU16(p + 12);
    f.bitsPerSample = ReadU16(p + 14);
    f.extraParamSize = ReadU16(p + 16);
    return f;
}

FormatSubChunkExtension FormatSubChunkExtension::FromBytes(const uint8_t* p)
{
    FormatSubChunkExtension e;
    e.validBitsPerSample = ReadU16(p);
    e.speakerPositionMaskLo = ReadU16(p + 2);
    e.speakerPositionMaskHi = ReadU16(p + 4);
    // The sub-format GUID starts here: two bytes of format code, then the 14 bytes at offsets 8 to
    // 21, which complete the 22 of Size.
    e.audioFormat = ReadU16(p + 6);
    std::copy(p + 8, p + 22, e.restOfGUID.begin());
    return e;
}

} // namespace ostra
