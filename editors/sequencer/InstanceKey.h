#pragma once
// A 64-bit name of one pattern instance of the edited song: the track id in
// the low 32 bits, the instance's index in its track in the high 32 bits.
#include <cstdint>

namespace ostra {

inline uint64_t MakeInstanceKey(int32_t trackId, int32_t instanceIndex)
{
    return uint64_t(uint32_t(trackId)) | uint64_t(uint32_t(instanceIndex)) << 32;
}
inline int32_t InstanceKeyTrackId(uint64_t key) { return int32_t(uint32_t(key)); }
inline int32_t InstanceKeyIndex(uint64_t key) { return int32_t(uint32_t(key >> 32)); }

} // namespace ostra
