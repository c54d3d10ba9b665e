#pragma once
// The growing bytes of a MIDI file: big-endian integers, variable-length
// quantities, and the events of a track chunk.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ostra {

class MidiByteWriter {
public:
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    size_t Size() const { return bytes_.size(); }

    void WriteByte(uint8_t value) { bytes_.push_back(value); }
    void WriteInt16(int32_t value);
    void WriteInt24(int32_t value);
    void WriteInt32(int32_t value);
    void WriteAscii(std::string_view text);
    void WriteVarLen(uint32_t value);
    void SetInt32(int32_t value, size_t offset);

    void WriteTextEvent(uint8_t type, std::string_view text);
    void WriteTimeSignatureEvent(int32_t numerator, int32_t denominator);
    void WriteTempoEvent(float bpm);
    void WriteTrackEndEvent();
    void WriteProgramChangeEvent(int32_t channel, int32_t program);
    void WriteControllerChangeEvent(int32_t channel, int32_t controller, int32_t value);

    // A character outside ASCII becomes one '?', however many UTF-8 bytes
    // it takes.
    static std::string ToAscii(std::string_view utf8);

private:
    std::vector<uint8_t> bytes_;
};

} // namespace ostra
