#pragma once
// UTF-8 text inside the program, UTF-16LE bytes where a stored format asks
// for them. Malformed input decodes to U+FFFD rather than failing.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

void AppendUtf16LE(std::string_view utf8, std::vector<uint8_t>& out);
std::string DecodeUtf16LE(std::span<const uint8_t> bytes);

} // namespace ostra
