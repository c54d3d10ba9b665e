#pragma once
// The small icons a channel may show, by index.
#include <array>
#include <cstdint>

namespace ostra {

struct ChannelIconType {
    static constexpr int32_t Square = 0;
    static constexpr int32_t Triangle = 1;
    static constexpr int32_t Saw = 2;
    static constexpr int32_t Count = 3;
    static constexpr std::array<const char*, Count> Icons{"GeneratorSquare", "GeneratorTriangle", "GeneratorSaw"};
};

} // namespace ostra
