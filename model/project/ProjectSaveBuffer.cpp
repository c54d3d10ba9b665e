/*
 * Appends values to a growing byte list, except that undo snapshots put blobs in a side list and
 * leave no trace of them in the bytes. An optional section is preceded by its length, filled in
 * once its end is known.
 */
#include "model/project/ProjectSaveBuffer.h"

#include <cstring>
#include <stdexcept>

namespace ostra {

void ProjectSaveBuffer::Bytes(void* data, size_t size, bool)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    buffer_.insert(buffer_.end(), bytes, bytes + size);
}

void ProjectSaveBuffer::Serialize(std::shared_ptr<const Blob>& blob)
{
    // A null blob is written as the empty one, so the reader needs no null marker.
    const std::shared_ptr<const Blob> written = blob ? blob : Blob::Empty();
    if (IsForUndoRedo()) {
        if (!blobs_)
            blobs_.emplace();
        blobs_->push_back(written);
        return;
    }
    // Writing only reads the blob.
    std::const_pointer_cast<Blob>(written)->Serialize(*this);
}

bool ProjectSaveBuffer::BeginOptionalSection(bool)
{
    if (skipPatchIndex_ >= 0)
        throw std::logic_error("optional sections do not nest");
    skipPatchIndex_ = static_cast<int64_t>(buffer_.size());
    int32_t placeholder = 0;
    Bytes(&placeholder, sizeof placeholder, false);
    return true;
}

void ProjectSaveBuffer::EndOptionalSection()
{
    if (skipPatchIndex_ < 0)
        throw std::logic_error("no optional section is open");
    // A section opened at offset 100 has its length at 100 to 103 and its body from 104; ending at
    // 124 stores 20.
    const auto bodyStart = size_t(skipPatchIndex_) + sizeof(int32_t);
    const auto length = static_cast<int32_t>(buffer_.size() - bodyStart);
    std::memcpy(buffer_.data() + skipPatchIndex_, &length, sizeof length);
    skipPatchIndex_ = -1;
}

} // namespace ostra
