/*
 * Describes the header fields and fills them from raw bytes by explicit offset, so struct padding
 * and the machine's byte order play no part.
 */
#pragma once
// The 18-byte header of a TGA file.
#include <cstdint>

namespace ostra {

struct TgaHeader {
    // Counts bytes in the file; sizeof(TgaHeader) can be larger because of alignment padding.
    static constexpr int Size = 18;
    // Bit 5 of imagedescriptor: the first stored row is the top row.
    static constexpr uint8_t TopDownBit = 0x20;
    static constexpr uint8_t RunLengthTrueColour = 10;

    uint8_t idlength = 0;
    uint8_t colourmaptype = 0;
    uint8_t datatypecode = 0;
    int16_t colourmaporigin = 0;
    int16_t colourmaplength = 0;
    uint8_t colourmapdepth = 0;
    int16_t x_origin = 0;
    int16_t y_origin = 0;
    int16_t width = 0;
    int16_t height = 0;
    uint8_t bitsperpixel = 0;
    uint8_t imagedescriptor = 0;

    // Reads Size bytes unchecked, so the caller has to make sure they exist.
    static TgaHeader FromBytes(const uint8_t* bytes)
    {
        // Low byte first and signed: 0x80 0x02 gives 640, while 0x8000 and above come out
        // negative, which LoadInternal rejects for width and height.
        auto s16 = [bytes](int at) { return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8)); };
        TgaHeader h;
        h.idlength = bytes[0];
        h.colourmaptype = bytes[1];
        h.datatypecode = bytes[2];
        h.colourmaporigin = s16(3);
        h.colourmaplength = s16(5);
        h.colourmapdepth = bytes[7];
        h.x_origin = s16(8);
        h.y_origin = s16(10);
        h.width = s16(12);
        h.height = s16(14);
        h.bitsperpixel = bytes[16];
        h.imagedescriptor = bytes[17];
        return h;
    }
};

} // namespace ostra
