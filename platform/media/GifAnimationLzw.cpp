#include "platform/media/GifAnimationLzw.h"

#include <algorithm>
#include <cstring>

namespace ostra {

namespace {

constexpr int MaxCodeSize = 12;
constexpr int HeadLength = 8;

} // namespace

bool GifAnimationLzw::Begin(std::span<const uint8_t> codes, int minimumCode)
{
    if (minimumCode < 2 || minimumCode > 8)
        return false;
    data = codes.data();
    dataBits = codes.size() * 8;
    bitPosition = 0;
    minimumCodeSize = minimumCode;
    clearCode = 1 << minimumCode;
    for (int i = 0; i < clearCode; i++)
        table[i] = Entry{uint64_t(i), 0, 1, uint8_t(i)};
    pendingStart = pendingEnd = 0;
    ended = false;
    Reset();
    return true;
}

void GifAnimationLzw::Reset()
{
    codeSize = minimumCodeSize + 1;
    nextCode = clearCode + 2;
    previous = -1;
}

void GifAnimationLzw::Emit(uint8_t* out, int code) const
{
    std::memcpy(out, &table[code].head, HeadLength);
    // Longer strings: the rest back to front along the prefix chain.
    for (int k = table[code].length - 1; k >= HeadLength; k--) {
        out[k] = table[code].suffix;
        code = table[code].prefix;
    }
}

bool GifAnimationLzw::Read(std::span<uint8_t> out)
{
    uint8_t* target = out.data();
    const size_t count = out.size();
    size_t written = std::min(count, size_t(pendingEnd - pendingStart));
    std::memcpy(target, pending + pendingStart, written);
    pendingStart += int(written);
    if (written == count)
        return true;
    if (ended)
        return false;

    // The decoder's state in locals: stores of colours could alias members,
    // which would otherwise be reloaded after every string.
    size_t position = bitPosition;
    int size = codeSize, next = nextCode, last = previous;
    bool ok = true;
    while (written < count) {
        if (position + size_t(size) > dataBits) {
            ok = false;
            break;
        }
        uint64_t bits;
        std::memcpy(&bits, data + (position >> 3), sizeof bits);
        const int code = int((bits >> (position & 7)) & ((1u << size) - 1));
        position += size_t(size);

        if (unsigned(code - clearCode) < 2u) {
            if (code == clearCode + 1) {
                ended = true;
                ok = false;
                break;
            }
            size = minimumCodeSize + 1;
            next = clearCode + 2;
            last = -1;
            continue;
        }
        if (last < 0) {
            // The first code after a clear adds nothing and must be a colour.
            if (code >= clearCode) {
                ok = false;
                break;
            }
        } else if (next < MaxCodes) {
            if (code > next) {
                ok = false;
                break;
            }
            // A code not in the table yet can only be the previous string
            // plus its own first colour.
            const uint8_t tail = uint8_t(table[code == next ? last : code].head);
            const Entry& before = table[last];
            const int lastLength = before.length;
            uint64_t newHead = before.head;
            if (lastLength < HeadLength)
                newHead |= uint64_t(tail) << (8 * lastLength);
            table[next] = Entry{newHead, uint16_t(last), uint16_t(lastLength + 1), tail};
            next++;
            if (next == (1 << size) && size < MaxCodeSize)
                size++;
        } else if (code >= next) {
            ok = false;
            break;
        }
        last = code;

        const size_t stringLength = table[code].length;
        if (count - written >= stringLength) {
            Emit(target + written, code);
            written += stringLength;
            continue;
        }
        // The string runs past this row: the rest waits for the next one.
        Emit(pending, code);
        const size_t fits = count - written;
        std::memcpy(target + written, pending, fits);
        pendingStart = int(fits);
        pendingEnd = int(stringLength);
        written = count;
    }
    bitPosition = position;
    codeSize = size;
    nextCode = next;
    previous = last;
    return ok;
}

} // namespace ostra
