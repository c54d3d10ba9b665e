/*
 * Decodes big-endian MIDI file values from bytes_, moving position_ past what it reads. Reads go
 * through Require first, so a short file throws instead of running past the end.
 */
#include "midi/MidiByteReader.h"

#include "midi/MidiTruncatedFileError.h"

namespace ostra {

void MidiByteReader::Require(uint64_t count) const
{
    if (count > Remaining())
        throw MidiTruncatedFileError("Unexpected end of MIDI file at offset " + std::to_string(position_) + ".");
}

uint8_t MidiByteReader::PeekByte() const
{
    Require(1);
    return bytes_[position_];
}

uint8_t MidiByteReader::ReadByte()
{
    Require(1);
    return bytes_[position_++];
}

uint16_t MidiByteReader::ReadUInt16()
{
    Require(2);
    const auto value = uint16_t(bytes_[position_] << 8 | bytes_[position_ + 1]);
    position_ += 2;
    return value;
}

int32_t MidiByteReader::ReadInt16()
{
    // The cast brings in the sign: 0xFFFE reads as -2.
    return int16_t(ReadUInt16());
}

int32_t MidiByteReader::ReadInt24()
{
    Require(3);
    // Stays unsigned in range: FF FF FF gives 16777215.
    const int32_t value = bytes_[position_] << 16 | bytes_[position_ + 1] << 8 | bytes_[position_ + 2];
    position_ += 3;
    return value;
}

uint32_t MidiByteReader::ReadUInt32()
{
    Require(4);
    const uint32_t value = uint32_t(bytes_[position_]) << 24 | uint32_t(bytes_[position_ + 1]) << 16 |
                           uint32_t(bytes_[position_ + 2]) << 8 | uint32_t(bytes_[position_ + 3]);
    position_ += 4;
    return value;
}

std::optional<uint32_t> MidiByteReader::ReadVarLen()
{
    // Seven bits a byte, highest first: 0x81 0x48 gives 1 * 128 + 72 = 200. If MaxVarLenBytes
    // bytes all have the top bit set, the result is empty and those bytes stay consumed.
    uint32_t value = 0;
    for (int i = 0; i < MaxVarLenBytes; ++i) {
        const uint8_t byte = ReadByte();
        value = value << 7 | (byte & 0x7Fu);
        if ((byte & 0x80) == 0)
            return value;
    }
    return std::nullopt;
}

std::string MidiByteReader::ReadAscii(size_t count)
{
    // Checked before the string is made, so a bogus length allocates nothing.
    Require(count);
    // Bytes of 0x80 and above keep the '?', so the text length always equals count.
    std::string text(count, '?');
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = bytes_[position_ + i];
        if (byte < 0x80)
            text[i] = char(byte);
    }
    position_ += count;
    return text;
}

void MidiByteReader::Skip(uint64_t count)
{
    Require(count);
    position_ += size_t(count);
}

} // namespace ostra
