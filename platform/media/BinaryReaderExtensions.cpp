/*
 * Reads short fixed-size text fields from a binary stream and turns them into plain ASCII.
 */
#include "platform/media/BinaryReaderExtensions.h"

#include <algorithm>
#include <vector>

namespace ostra {

namespace {

// Plain char may be signed, so without the cast a byte such as 0xE9 would be negative and pass as
// ASCII.
char ToAscii(char c) { return static_cast<unsigned char>(c) > 127 ? '?' : c; }

} // namespace

std::string BinaryReaderExtensions::ReadFourCc(std::istream& stream)
{
    char bytes[4];
    stream.read(bytes, 4);
    std::string text(bytes, static_cast<size_t>(stream.gcount()));
    std::transform(text.begin(), text.end(), text.begin(), ToAscii);
    return text;
}

std::optional<std::string> BinaryReaderExtensions::ReadFixedOrNullTerminatedString(std::istream& stream, int n)
{
    if (n < 0)
        return std::nullopt;
    std::vector<char> bytes(static_cast<size_t>(n));
    stream.read(bytes.data(), n);
    if (stream.gcount() < n)
        return std::nullopt;
    auto end = std::find(bytes.begin(), bytes.end(), '\0');
    // Without a zero byte, end is the end of the buffer and all n bytes become text.
    std::string text(bytes.begin(), end);
    std::transform(text.begin(), text.end(), text.begin(), ToAscii);
    return text;
}

} // namespace ostra
