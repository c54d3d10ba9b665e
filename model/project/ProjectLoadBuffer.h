#pragma once
// Reads values back from saved bytes, remapping ids for copies and resolving
// references in the target project. Every count and length is checked
// against what remains, so damaged bytes end the load with a
// CorruptedDataError instead of reading past the end or allocating what a
// damaged count claims.
#include <span>
#include <unordered_map>

#include "model/project/ProjectBuffer.h"
#include "model/project/ProjectSaveBuffer.h"

namespace ostra {

class ProjectLoadBuffer : public ProjectBuffer {
public:
    ProjectLoadBuffer(ostra::Project* project, std::span<const uint8_t> bytes, int32_t version, ProjectBufferFlags flags,
                      const BlobList* blobs = nullptr)
        : ProjectBuffer(flags), project_(project), buffer_(bytes), version_(version), blobs_(blobs)
    {
    }

    // The buffer reads the caller's bytes in place; a temporary would be gone
    // before the first read.
    ProjectLoadBuffer(ostra::Project*, std::vector<uint8_t>&&, int32_t, ProjectBufferFlags,
                      const BlobList* = nullptr) = delete;

    void RemapId(int32_t oldId, int32_t newId) { idRemapTable_[oldId] = newId; }
    int32_t GetRemappedId(int32_t id) const;

    size_t Position() const { return idx_; }
    size_t Remaining() const { return buffer_.size() - idx_; }

    using ProjectBuffer::Serialize;
    void Serialize(std::shared_ptr<const Blob>& blob) override;
    bool BeginOptionalSection(bool read) override;
    void EndOptionalSection() override {}

    bool IsReading() const override { return true; }
    int32_t Version() const override { return version_; }
    ostra::Project* Project() const override { return project_; }

protected:
    void Bytes(void* data, size_t size, bool fold) override;
    void EnsureAvailable(int64_t bytes) override;
    int32_t RemapReadId(int32_t id) const override { return GetRemappedId(id); }

private:
    ostra::Project* project_;
    std::span<const uint8_t> buffer_;
    size_t idx_ = 0;
    int32_t version_;
    size_t blobIndex_ = 0;
    std::unordered_map<int32_t, int32_t> idRemapTable_;
    const BlobList* blobs_;
};

} // namespace ostra
