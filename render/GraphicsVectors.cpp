// Vector icons are parsed once when the renderer starts; a malformed one is
// left out so that a bad resource never stops start-up.
#include <stdexcept>
#include <string_view>

#include "platform/log/Log.h"
#include "render/GraphicsBase.h"

namespace ostra {

namespace {

constexpr std::string_view kVectorPrefix = "OstraStudio.Resources.Vectors.";
constexpr std::string_view kVectorExtension = ".txt";

} // namespace

// Replaces the whole set, so pointers from an earlier GetVectorGraphics dangle after this call.
void GraphicsBase::LoadVectorGraphics(const ImageSource& source)
{
    vectorGraphics.clear();
    for (const std::string& name : source.Names()) {
        const std::string_view view = name;
        // Being strictly longer than prefix plus extension guarantees a key of at least one
        // character and keeps the length computed for it from wrapping below zero.
        if (view.size() <= kVectorPrefix.size() + kVectorExtension.size() || !view.starts_with(kVectorPrefix) ||
            !view.ends_with(kVectorExtension))
            continue;
        const std::optional<std::span<const uint8_t>> data = source.Find(name);
        if (!data)
            continue;
        // The key is what lies between the two: "OstraStudio.Resources.Vectors.Foo.txt" is stored
        // as "Foo".
        const std::string key(view.substr(kVectorPrefix.size(), view.size() - kVectorPrefix.size() - kVectorExtension.size()));
        try {
            const std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
            // If a name comes up twice, the later one wins.
            vectorGraphics.insert_or_assign(key, VectorGraphics::ParseText(text));
        } catch (const std::exception& error) {
            Log::LogMessage(LogSeverity::Warning, "Vector icon " + key + " skipped: " + error.what());
        }
    }
}

const VectorGraphics* GraphicsBase::GetVectorGraphics(std::string_view name) const
{
    const auto it = vectorGraphics.find(name);
    // Null for an unknown or skipped icon, so callers must check.
    return it == vectorGraphics.end() ? nullptr : &it->second;
}

} // namespace ostra
