#pragma once
// Appends every serialized value to a byte list: project files, undo
// snapshots and clipboard data are these bytes.
#include <span>

#include "model/base/Blob.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

using BlobList = std::vector<std::shared_ptr<const Blob>>;

class ProjectSaveBuffer : public ProjectBuffer {
public:
    ProjectSaveBuffer(ostra::Project* project, ProjectBufferFlags flags) : ProjectBuffer(flags), project_(project) {}

    std::vector<uint8_t> GetBuffer() const { return buffer_; }
    std::span<const uint8_t> GetBufferSpan() const { return buffer_; }
    // The blobs passed by reference in undo mode; null when none went there.
    const BlobList* GetBlobs() const { return blobs_ ? &*blobs_ : nullptr; }

    using ProjectBuffer::Serialize;
    void Serialize(std::shared_ptr<const Blob>& blob) override;
    bool BeginOptionalSection(bool read) override;
    void EndOptionalSection() override;

    bool IsReading() const override { return false; }
    ostra::Project* Project() const override { return project_; }

protected:
    void Bytes(void* data, size_t size, bool fold) override;

private:
    ostra::Project* project_;
    std::vector<uint8_t> buffer_;
    std::optional<BlobList> blobs_;
    int64_t skipPatchIndex_ = -1;
};

} // namespace ostra
