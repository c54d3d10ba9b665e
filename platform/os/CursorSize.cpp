/*
 * Takes the pointer size from the environment and falls back to the default unless the value is
 * usable.
 */
#include "platform/os/CursorSize.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace ostra::os {

int SystemCursorSize()
{
    constexpr int kDefaultSize = 32;
    const char* text = std::getenv("XCURSOR_SIZE");
    if (!text)
        return kDefaultSize;
    int size = 0;
    const char* end = text + std::strlen(text);
    auto [stop, error] = std::from_chars(text, end, size);
    // The whole value must be a decimal number from 1 to 1024; "24px" stops the parse before the
    // end and so gives 32.
    if (error != std::errc() || stop != end || size <= 0 || size > 1024)
        return kDefaultSize;
    return size;
}

} // namespace ostra::os
