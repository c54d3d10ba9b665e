#pragma once
// The bounds of a formula text, applied wherever a text enters the model
// (the editor, a file, the clipboard, an undo step) before it can reach the
// formula compiler, which takes it as a zero-terminated single-byte string.
#include <cstddef>
#include <string>
#include <string_view>

namespace ostra {

struct ExpressionText {
    // Far beyond any formula written by hand, so a damaged length cannot
    // have every player compile megabytes of text.
    static constexpr size_t MaxLength = 4096;

    // Up to MaxLength bytes with no control character other than tab, line
    // feed and carriage return.
    static bool IsAcceptable(std::string_view text);
    // The text with every other control character turned into a space and
    // cut after MaxLength bytes, at a character boundary. An acceptable text
    // comes back unchanged.
    static std::string Bound(std::string_view text);
};

} // namespace ostra
