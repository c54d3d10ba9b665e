#pragma once
// The LZW stage of a GIF image: turns the image's code stream (its data
// sub-blocks joined) into colour indices, a row at a time. Written for speed:
// the table keeps each string's first eight colours as one word, so the
// short strings that make up most images are one store without a loop, and
// the bit reader takes 64 bits at once.
// A damaged stream (a code the table does not have yet, or too few codes for
// the pixels asked for) is reported as a failure, never read past.
#include <cstddef>
#include <cstdint>
#include <span>

namespace ostra {

class GifAnimationLzw {
public:
    static constexpr int MaxCodes = 4096;

    // Starts on `codes`, which must stay in place while rows are read and
    // must be followed by at least 8 readable bytes (their values unused).
    // False for a minimum code size outside 1..8.
    bool Begin(std::span<const uint8_t> codes, int minimumCodeSize);
    // Writes out.size() indices; false when the stream cannot deliver them.
    // Up to Spare bytes past the end of `out` must be writable (their
    // contents are undefined afterwards).
    static constexpr int Spare = 8;
    bool Read(std::span<uint8_t> out);

private:
    void Reset();
    void Emit(uint8_t* out, int code) const;

    const uint8_t* data = nullptr;
    size_t dataBits = 0;
    size_t bitPosition = 0;
    int minimumCodeSize = 0;
    int clearCode = 0;
    int codeSize = 0;
    int nextCode = 0;
    int previous = -1;
    bool ended = false;

    // One table entry per code, all a code's fields in one cache line: the
    // string's first eight colours (little end first, zero past its end),
    // the code it extends, its length and its last colour.
    struct Entry {
        uint64_t head;
        uint16_t prefix;
        uint16_t length;
        uint8_t suffix;
    };
    Entry table[MaxCodes];

    // The tail of a string that did not fit in the last row.
    uint8_t pending[MaxCodes + Spare];
    int pendingStart = 0;
    int pendingEnd = 0;
};

} // namespace ostra
