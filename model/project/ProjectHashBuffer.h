#pragma once
// Folds serialized values into a 32-bit FNV-1 hash. Ids, references, names,
// colours and list headers are left out, so two objects that differ only in
// those hash equal (identical patterns are merged on this).
#include "model/project/ProjectBuffer.h"

namespace ostra {

class ProjectHashBuffer : public ProjectBuffer {
public:
    explicit ProjectHashBuffer(ProjectBufferFlags flags = ProjectBufferFlags::None,
                               int32_t startHash = static_cast<int32_t>(fnv::Init32))
        : ProjectBuffer(flags), hash_(static_cast<uint32_t>(startHash))
    {
    }

    void Reset(ProjectBufferFlags flags);
    int32_t Hash() const { return static_cast<int32_t>(hash_); }

    // This thread's own buffer; callers Reset it before use.
    static ProjectHashBuffer& GetThreadHashBuffer();

    using ProjectBuffer::Serialize;
    void Serialize(std::shared_ptr<const Blob>& blob) override;
    bool BeginOptionalSection(bool) override { return true; }
    void EndOptionalSection() override {}

    bool IsReading() const override { return false; }
    bool IsForHash() const override { return true; }

protected:
    void Bytes(void* data, size_t size, bool fold) override;

private:
    uint32_t hash_;
};

class IProjectSerializable;
class IParameterController;

// Validation hashes are not computed; both always give 0.
inline int32_t ComputeValidationHash(IProjectSerializable&, ProjectBufferFlags) { return 0; }
inline int32_t ComputeParameterValidationHash(IParameterController&) { return 0; }

} // namespace ostra
