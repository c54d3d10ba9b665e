#pragma once
// Big-endian reads over the bytes of a MIDI file. Every read is checked
// against the end: reading past it throws MidiTruncatedFileError, so a
// damaged length can never make the reader wander outside the file or move
// backwards.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ostra {

class MidiByteReader {
public:
    // The longest variable-length quantity the format allows.
    static constexpr int MaxVarLenBytes = 4;

    explicit MidiByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Position() const { return position_; }
    size_t Size() const { return bytes_.size(); }
    size_t Remaining() const { return bytes_.size() - position_; }
    bool AtEnd() const { return position_ >= bytes_.size(); }

    uint8_t PeekByte() const;
    uint8_t ReadByte();
    int32_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt24();
    uint32_t ReadUInt32();
    // None when the quantity runs over MaxVarLenBytes bytes.
    std::optional<uint32_t> ReadVarLen();
    // The bytes as 7-bit ASCII: a byte above 0x7F reads as '?'.
    std::string ReadAscii(size_t count);
    void Skip(uint64_t count);

private:
    void Require(uint64_t count) const;

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

} // namespace ostra
