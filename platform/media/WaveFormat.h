#pragma once
// The RIFF/WAVE structures this program reads and writes.
#include <array>
#include <cstdint>

namespace ostra {

inline constexpr uint16_t WAVE_FORMAT_PCM = 1;
inline constexpr uint16_t WAVE_FORMAT_IEEE_FLOAT = 3;
inline constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

// The tail shared by the standard sub-format GUIDs, after their 2-byte format code.
inline constexpr std::array<uint8_t, 14> defaultRestOfGUID = {
    0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The canonical header written in front of the sample data.
struct PCMWaveHeader {
    static constexpr int Size = 44;

    std::array<char, 4> chunkId = {'R', 'I', 'F', 'F'};
    uint32_t chunkSize = 0;
    std::array<char, 4> format = {'W', 'A', 'V', 'E'};
    std::array<char, 4> subChunk1Id = {'f', 'm', 't', ' '};
    uint32_t subChunk1Size = 16;
    uint16_t audioFormat = WAVE_FORMAT_PCM;
    uint16_t numChannels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    std::array<char, 4> subChunk2Id = {'d', 'a', 't', 'a'};
    uint32_t subChunk2Size = 0;

    std::array<uint8_t, Size> ToBytes() const;
};

// The "fmt " chunk as read.
struct FormatSubChunk {
    static constexpr int Size = 18;

    uint16_t audioFormat = 0;
    uint16_t numChannels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraParamSize = 0;

    static FormatSubChunk FromBytes(const uint8_t* bytes);
};

// What follows FormatSubChunk when its format is WAVE_FORMAT_EXTENSIBLE.
struct FormatSubChunkExtension {
    static constexpr int Size = 22;

    uint16_t validBitsPerSample = 0;
    uint16_t speakerPositionMaskLo = 0;
    uint16_t speakerPositionMaskHi = 0;
    uint16_t audioFormat = 0;
    std::array<uint8_t, 14> restOfGUID{};

    static FormatSubChunkExtension FromBytes(const uint8_t* bytes);
};

} // namespace ostra
