#pragma once
// A 16-byte identifier in the standard field layout.
#include <array>
#include <cstdint>

namespace ostra {

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    friend bool operator==(const Guid&, const Guid&) = default;
};

} // namespace ostra
