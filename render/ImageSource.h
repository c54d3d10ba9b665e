#pragma once
// Where the renderer reads its interface images from: resource names and
// their bytes. The program uses the embedded resources; tests bring their
// own TGA files.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

class ImageSource {
public:
    virtual ~ImageSource() = default;
    virtual std::vector<std::string> Names() const = 0;
    virtual std::optional<std::span<const uint8_t>> Find(std::string_view name) const = 0;
    bool Exists(std::string_view name) const { return Find(name).has_value(); }

    // The resources compiled into the executable.
    static const ImageSource& Embedded();
};

} // namespace ostra
