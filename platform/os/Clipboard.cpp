/*
 * Keeps a block of bytes in this process and mirrors it as prefixed base64 text on the system
 * clipboard. Set records both the bytes and the exact text it placed. Get compares the current
 * clipboard text with that record, returns the local bytes on a match, and otherwise decodes the
 * text, which another instance may have written. When the system clipboard is not usable, the
 * local bytes are the only source.
 */
#include "platform/os/Clipboard.h"

#include <algorithm>
#include <array>

namespace ostra::os {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c)
{
    // The search stops after the 64 symbols, which keeps the array's closing NUL from counting as
    // a valid character.
    const char* end = kAlphabet + 64;
    const char* found = std::find(kAlphabet, end, c);
    return found == end ? -1 : static_cast<int>(found - kAlphabet);
}

std::vector<uint8_t> Truncated(const std::vector<uint8_t>& bytes, size_t maximumSize)
{
    // A block over the limit is cut to its first maximumSize bytes instead of being refused.
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), maximumSize))};
}

} // namespace

uint32_t PrivateClipboardFormatId()
{
    // FNV-1 of the format name: the same in every instance.
    uint32_t hash = 0x811C9DC5u;
    for (const char* c = PrivateClipboard::kFormatName; *c; ++c)
        hash = (hash * 0x01000193u) ^ static_cast<uint8_t>(*c);
    return hash;
}

std::string EncodeBase64(const std::vector<uint8_t>& bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Missing bytes of the last group stay zero and show up as padding. The single byte 0x4D
        // gives the group 0x4D0000, whose first two sextets are 19 and 16, so the text is "TQ==".
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            group |= bytes[i + 2];
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
    }
    return text;
}

std::optional<std::vector<uint8_t>> DecodeBase64(const std::string& text)
{
    // Text without full padding is refused, while empty text passes and decodes to an empty block.
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        std::array<int, 4> values{};
        int padding = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            bool lastGroup = i + 4 == text.size();
            // Padding counts only in the last two places of the final group. An equals sign
            // elsewhere goes on to Base64Value, gets -1 and fails the decode.
            if (c == '=' && lastGroup && k >= 2) {
                ++padding;
                values[k] = 0;
                continue;
            }
            // An ordinary character after padding, as in "TQ=A", makes the text invalid.
            if (padding > 0)
                return std::nullopt;
            values[k] = Base64Value(c);
            if (values[k] < 0)
                return std::nullopt;
        }
        uint32_t group = (uint32_t(values[0]) << 18) | (uint32_t(values[1]) << 12) | (uint32_t(values[2]) << 6) |
                         uint32_t(values[3]);
        // Each padding character drops one byte from the end: "TQ==" has two, so only 0x4D comes
        // out of the group 0x4D0000.
        bytes.push_back(uint8_t(group >> 16));
        if (padding < 2)
            bytes.push_back(uint8_t(group >> 8));
        if (padding < 1)
            bytes.push_back(uint8_t(group));
    }
    return bytes;
}

PrivateClipboard::PrivateClipboard(ClipboardText systemText) : systemText(std::move(systemText)) {}

void PrivateClipboard::Set(const std::vector<uint8_t>& newBytes)
{
    bytes = newBytes;
    // Thanks to the prefix this text is not empty even for an empty block, so Get can read an
    // empty placedText as "nothing was ever set".
    placedText = std::string(kTextPrefix) + EncodeBase64(bytes);
    if (systemText.Usable())
        systemText.set(placedText);
}

std::optional<std::vector<uint8_t>> PrivateClipboard::Get(size_t maximumSize) const
{
    if (!systemText.Usable())
        return placedText.empty() ? std::nullopt : std::optional(Truncated(bytes, maximumSize));
    std::optional<std::string> text = systemText.get();
    // Searching backwards from position 0 tests only the start of the text. Once another program
    // has replaced the clipboard, Get gives none although the old bytes are still held here.
    if (!text || text->rfind(kTextPrefix, 0) != 0)
        return std::nullopt;
    if (!placedText.empty() && *text == placedText)
        return Truncated(bytes, maximumSize);
    auto decoded = DecodeBase64(text->substr(std::string(kTextPrefix).size()));
    if (!decoded)
        return std::nullopt;
    return Truncated(*decoded, maximumSize);
}

} // namespace ostra::os
