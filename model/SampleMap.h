#pragma once
// Minimal so far: only the id by which references find it.
#include <cstdint>

namespace ostra {

class SampleMap {
public:
    SampleMap() = default;
    explicit SampleMap(int32_t id) : id_(id) {}
    virtual ~SampleMap() = default;

    int32_t Id() const { return id_; }

private:
    int32_t id_ = -1;
};

} // namespace ostra
