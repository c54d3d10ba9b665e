#pragma once
// Text is UTF-8; fonts, measuring and layout work per character (code point).
// A malformed byte reads as U+FFFD and moves on by one byte.
#include <string>
#include <string_view>

namespace ostra::Utf8 {

char32_t Next(std::string_view text, size_t& i);
void Decode(std::string_view text, std::u32string& out);
void Append(std::string& out, char32_t c);
std::string Encode(std::u32string_view text);

} // namespace ostra::Utf8
