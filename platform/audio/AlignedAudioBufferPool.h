#pragma once
// Recycles audio buffers so that the audio threads allocate nothing once the
// pool has grown to its working size.
#include <cstdint>

namespace ostra {

class AlignedAudioBuffer;

class AlignedAudioBufferPool {
public:
    // A buffer holding one reference, which the caller owns.
    static AlignedAudioBuffer* Get(int32_t numFrames, bool clear);
    // Takes back a buffer whose last reference was released.
    static void Free(AlignedAudioBuffer* buffer);

    // Buffers waiting in the pool right now (a snapshot, for tests).
    static int32_t FreeCount();
};

} // namespace ostra
