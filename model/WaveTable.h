#pragma once
// Minimal so far: only the id by which references find it.
#include <cstdint>

namespace ostra {

class WaveTable {
public:
    WaveTable() = default;
    explicit WaveTable(int32_t id) : id_(id) {}
    virtual ~WaveTable() = default;

    int32_t Id() const { return id_; }

private:
    int32_t id_ = -1;
};

} // namespace ostra
