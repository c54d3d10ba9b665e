/*
 * Hands out one shared source without state of its own, created on first use, whose name list and
 * lookups go straight to the embedded resources.
 */
#include "render/ImageSource.h"

#include "platform/Resources.h"

namespace ostra {

namespace {

class EmbeddedImages final : public ImageSource {
public:
    std::vector<std::string> Names() const override { return Resources::Names(); }
    std::optional<std::span<const uint8_t>> Find(std::string_view name) const override
    {
        return Resources::Find(name);
    }
};

} // namespace

const ImageSource& ImageSource::Embedded()
{
    static const EmbeddedImages images;
    return images;
}

} // namespace ostra
