/*
 * Walks a cursor over the caller's bytes and copies values out, with EnsureAvailable run before
 * the cursor moves. In undo mode blobs come from the side list instead of the bytes.
 */
#include "model/project/ProjectLoadBuffer.h"

#include <cstring>

namespace ostra {

int32_t ProjectLoadBuffer::GetRemappedId(int32_t id) const
{
    const auto it = idRemapTable_.find(id);
    return it == idRemapTable_.end() ? id : it->second;
}

void ProjectLoadBuffer::EnsureAvailable(int64_t bytes)
{
    if (bytes < 0 || uint64_t(bytes) > Remaining())
        throw CorruptedDataError("data ends before its stated length");
}

void ProjectLoadBuffer::Bytes(void* data, size_t size, bool)
{
    EnsureAvailable(int64_t(size));
    std::memcpy(data, buffer_.data() + idx_, size);
    idx_ += size;
}

void ProjectLoadBuffer::Serialize(std::shared_ptr<const Blob>& blob)
{
    if (IsForUndoRedo()) {
        if (!blobs_ || blobIndex_ >= blobs_->size())
            throw CorruptedDataError("snapshot refers to a missing blob");
        // Blobs carry no index in the bytes, so they must be requested in the order they were
        // saved.
        blob = (*blobs_)[blobIndex_++];
        return;
    }
    auto loaded = std::make_shared<Blob>();
    loaded->Serialize(*this);
    blob = std::move(loaded);
}

bool ProjectLoadBuffer::BeginOptionalSection(bool read)
{
    int32_t length = 0;
    Bytes(&length, sizeof length, false);
    EnsureAvailable(length);
    // With a stored length of 20 and read false, the cursor jumps 20 bytes; otherwise it stays at
    // the body's start.
    if (!read)
        idx_ += size_t(length);
    return read;
}

} // namespace ostra
