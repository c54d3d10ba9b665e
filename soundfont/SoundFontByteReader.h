#pragma once
// Little-endian reads over a bank's bytes, every one checked against the
// end: a read or seek past it throws SoundFontFormatError instead of
// touching memory it does not own.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ostra {

class SoundFontByteReader {
public:
    explicit SoundFontByteReader(std::span<const uint8_t> bytes) : bytes(bytes) {}

    int64_t Size() const { return int64_t(bytes.size()); }
    int64_t Position() const { return position; }
    void Seek(int64_t offset);
    void Skip(int64_t count) { Seek(position + count); }
    // The next `count` bytes, checked to lie inside; the position moves past them.
    std::span<const uint8_t> Bytes(int64_t count);
    uint8_t U8();
    int8_t S8() { return int8_t(U8()); }
    uint16_t U16();
    int16_t S16() { return int16_t(U16()); }
    uint32_t U32();
    int32_t S32() { return int32_t(U32()); }
    std::string FourCC();
    // `size` bytes holding an ASCII name up to its first zero byte.
    std::string Name(int64_t size);

private:
    std::span<const uint8_t> bytes;
    int64_t position = 0;
};

} // namespace ostra
