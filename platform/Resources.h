#pragma once
// Files compiled into the executable (Resources/ and DemoSongs/), reached by
// their dotted names, for example "OstraStudio.Resources.Images.Add.tga".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

class Resources {
public:
    // The bytes of the named resource, or nothing when no such resource exists.
    // The bytes live for the whole process.
    static std::optional<std::span<const uint8_t>> Find(std::string_view name);
    static bool Exists(std::string_view name) { return Find(name).has_value(); }
    static std::vector<std::string> Names();
};

} // namespace ostra
