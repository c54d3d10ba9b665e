#pragma once
// What a serialization is for. The Skip flags change the layout of what they
// skip, so a reader must use the Skip flags that affected the writer's data.
#include <cstdint>

namespace ostra {

enum class ProjectBufferFlags : int32_t {
    None = 0,
    UndoRedo = 1,
    Clipboard = 2,
    SkipEffects = 16,
    SkipTracks = 32,
    SkipPerNoteParams = 64,
    SkipAdvancedNoteParams = 128,
    SkipWaveTableSets = 256,
    SkipEnvelopeParam = 512,
    SkipPatternNameIndices = 1024,
};

constexpr ProjectBufferFlags operator|(ProjectBufferFlags a, ProjectBufferFlags b)
{
    return ProjectBufferFlags(int32_t(a) | int32_t(b));
}

constexpr bool HasFlag(ProjectBufferFlags flags, ProjectBufferFlags flag)
{
    return (int32_t(flags) & int32_t(flag)) != 0;
}

} // namespace ostra
