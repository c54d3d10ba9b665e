#pragma once
// Conversions between the program's UTF-8 strings and the UTF-16 code units
// the text entry counts its caret, selection and length limit in.
#include <string>
#include <string_view>

namespace ostra::Utf16 {

std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);
// The code-unit index after the first count code points of text.
size_t IndexOfCodePoint(std::u16string_view text, size_t count);
bool IsWhiteSpace(char16_t c);

} // namespace ostra::Utf16
