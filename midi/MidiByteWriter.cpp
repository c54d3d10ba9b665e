/*
 * Appends MIDI data to one growing byte vector, high byte first. The event writers are built on
 * the integer, text and variable-length writers and emit an event without its delta time, which
 * the caller has to write first. SetInt32 alone changes bytes already written, so a length can be
 * filled in once it is known.
 */
#include "midi/MidiByteWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

namespace ostra {

namespace {

constexpr int32_t kMaxTempo = 0xFFFFFF;

} // namespace

void MidiByteWriter::WriteInt16(int32_t value)
{
    WriteByte(uint8_t(value >> 8));
    WriteByte(uint8_t(value));
}

void MidiByteWriter::WriteInt24(int32_t value)
{
    WriteByte(uint8_t(value >> 16));
    WriteByte(uint8_t(value >> 8));
    WriteByte(uint8_t(value));
}

void MidiByteWriter::WriteInt32(int32_t value)
{
    WriteByte(uint8_t(uint32_t(value) >> 24));
    WriteInt24(value);
}

void MidiByteWriter::WriteAscii(std::string_view text)
{
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

// Splits the value into 7-bit groups, lowest first, then writes them in reverse with the top bit
// set on all but the last: 200 gives the groups 0x48 and 0x01 and is written as 81 48. Zero still
// yields one byte.
void MidiByteWriter::WriteVarLen(uint32_t value)
{
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = uint8_t(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        WriteByte(uint8_t(groups[--count] | 0x80));
    WriteByte(groups[0]);
}

// Overwrites four bytes in place; at() throws if any of them has not been written yet.
void MidiByteWriter::SetInt32(int32_t value, size_t offset)
{
    for (int i = 0; i < 4; ++i)
        bytes_.at(offset + size_t(i)) = uint8_t(uint32_t(value) >> (24 - 8 * i));
}

std::string MidiByteWriter::ToAscii(std::string_view utf8)
{
    std::string ascii;
    for (const char c : utf8) {
        const auto byte = uint8_t(c);
        if (byte < 0x80)
            ascii.push_back(c);
        else if ((byte & 0xC0) != 0x80) // the lead byte of a character
            ascii.push_back('?');
    }
    return ascii;
}

void MidiByteWriter::WriteTextEvent(uint8_t type, std::string_view text)
{
    // Converted before the length is written, because the length must count the ASCII bytes, not
    // the UTF-8 ones.
    const std::string ascii = ToAscii(text);
    WriteByte(0xFF);
    WriteByte(type);
    WriteVarLen(uint32_t(ascii.size()));
    WriteAscii(ascii);
}

void MidiByteWriter::WriteTimeSignatureEvent(int32_t numerator, int32_t denominator)
{
    WriteByte(0xFF);
    WriteByte(0x58);
    WriteByte(0x04);
    WriteByte(uint8_t(numerator));
    // The file stores the denominator as a power of two: 8 has bit width 4 and is written as 3.
    WriteByte(denominator > 0 ? uint8_t(std::bit_width(uint32_t(denominator)) - 1) : 0);
    WriteByte(24);
    WriteByte(8);
}

void MidiByteWriter::WriteTempoEvent(float bpm)
{
    // The field holds 24 bits; a tempo slower than it can say is written
    // as the slowest it can.
    const double microSeconds = std::nearbyint(60000000.0 / double(bpm));
    // NaN is replaced first, since clamp would let it through to the integer conversion. 120 BPM
    // gives 500000; 3 BPM would need 20000000 and is held at 16777215.
    const auto tempo = int32_t(std::clamp(std::isnan(microSeconds) ? double(kMaxTempo) : microSeconds, 1.0,
                                          double(kMaxTempo)));
    WriteByte(0xFF);
    WriteByte(0x51);
    WriteByte(0x03);
    WriteInt24(tempo);
}

void MidiByteWriter::WriteTrackEndEvent()
{
    WriteByte(0xFF);
    WriteByte(0x2F);
    WriteByte(0x00);
}

void MidiByteWriter::WriteProgramChangeEvent(int32_t channel, int32_t program)
{
    WriteByte(uint8_t(0xC0 | (channel & 0x0F)));
    WriteByte(uint8_t(program & 0x7F));
}

void MidiByteWriter::WriteControllerChangeEvent(int32_t channel, int32_t controller, int32_t value)
{
    WriteByte(uint8_t(0xB0 | (channel & 0x0F)));
    WriteByte(uint8_t(controller & 0x7F));
    WriteByte(uint8_t(value & 0x7F));
}

} // namespace ostra
