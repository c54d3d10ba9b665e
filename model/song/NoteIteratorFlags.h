#pragma once
#include <cstdint>

namespace ostra {

enum class NoteIteratorFlags : int32_t {
    None = 0,
    // Also report notes that started before the window and still sound at its start.
    IncludeStartOverlap = 1,
    // Count slide extensions when deciding whether a note still sounds.
    IncludeSlideExtensions = 2,
};

constexpr NoteIteratorFlags operator|(NoteIteratorFlags a, NoteIteratorFlags b)
{
    return NoteIteratorFlags(int32_t(a) | int32_t(b));
}

constexpr bool HasFlag(NoteIteratorFlags flags, NoteIteratorFlags flag)
{
    return (int32_t(flags) & int32_t(flag)) != 0;
}

} // namespace ostra
