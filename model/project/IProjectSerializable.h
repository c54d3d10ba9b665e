#pragma once

namespace ostra {

class ProjectBuffer;

// Anything that saves, loads and hashes itself through one routine.
class IProjectSerializable {
public:
    virtual ~IProjectSerializable() = default;
    virtual void Serialize(ProjectBuffer& buffer) = 0;
};

} // namespace ostra
