/*
 * Moves one cursor through the bank, with the multi-byte reads all going through Bytes so that a
 * single check covers them.
 */
#include "soundfont/SoundFontByteReader.h"

#include <algorithm>

#include "soundfont/SoundFontFormatError.h"

namespace ostra {

void SoundFontByteReader::Seek(int64_t offset)
{
    if (offset < 0 || offset > Size())
        throw SoundFontFormatError("seek outside the bank");
    position = offset;
}

std::span<const uint8_t> SoundFontByteReader::Bytes(int64_t count)
{
    // Subtracting from the size, rather than adding count to position, cannot overflow for a huge
    // count.
    if (count < 0 || count > Size() - position)
        throw SoundFontFormatError("read past the end of the bank");
    auto span = bytes.subspan(size_t(position), size_t(count));
    position += count;
    return span;
}

uint8_t SoundFontByteReader::U8() { return Bytes(1)[0]; }

uint16_t SoundFontByteReader::U16()
{
    auto b = Bytes(2);
    return uint16_t(b[0] | (b[1] << 8));
}

uint32_t SoundFontByteReader::U32()
{
    auto b = Bytes(4);
    // The casts come before the shifts because a top byte of 0x80 or more would not fit a signed
    // int.
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

std::string SoundFontByteReader::FourCC()
{
    auto b = Bytes(4);
    return std::string(b.begin(), b.end());
}

std::string SoundFontByteReader::Name(int64_t size)
{
    auto b = Bytes(size);
    // Without a zero byte the name takes all the bytes.
    auto end = std::find(b.begin(), b.end(), uint8_t(0));
    std::string name(b.begin(), end);
    // Names are ASCII; anything else becomes '?' rather than broken UTF-8.
    for (char& c : name)
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    return name;
}

} // namespace ostra
