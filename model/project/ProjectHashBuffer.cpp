/*
 * Feeds serialized values into a running FNV-1 state instead of storing them; Bytes drops whatever
 * arrives with fold off, and the result is read through Hash() after a Reset.
 */
#include "model/project/ProjectHashBuffer.h"

#include "model/base/Blob.h"

namespace ostra {

void ProjectHashBuffer::Reset(ProjectBufferFlags flags)
{
    hash_ = fnv::Init32;
    ResetFlags(flags);
}

ProjectHashBuffer& ProjectHashBuffer::GetThreadHashBuffer()
{
    thread_local ProjectHashBuffer buffer;
    return buffer;
}

void ProjectHashBuffer::Bytes(void* data, size_t size, bool fold)
{
    if (fold)
        hash_ = fnv::FNV32(std::span<const uint8_t>(static_cast<const uint8_t*>(data), size), hash_);
}

void ProjectHashBuffer::Serialize(std::shared_ptr<const Blob>& blob)
{
    // The content hash stands in for the blob's data, and a missing blob folds in as eight zero
    // bytes.
    int64_t contentHash = blob ? blob->Hash() : 0;
    Bytes(&contentHash, sizeof contentHash, true);
}

} // namespace ostra
