#pragma once
// Decodes true-colour TGA images (uncompressed or run-length encoded, 24 or
// 32 bits, top-down or bottom-up) into SimpleBitmaps. The input is untrusted:
// a file shorter than its header promises gives no bitmap.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/media/SimpleBitmap.h"

namespace ostra {

struct TgaImageSize {
    int width = 0;
    int height = 0;
};

class TgaFile {
public:
    // swap puts red in the low byte, which gives the byte order of graphics
    // textures (red, green, blue, alpha in memory).
    static std::optional<SimpleBitmap> LoadFromResource(const std::string& name, bool swap);
    static std::optional<SimpleBitmap> LoadFromFile(const std::string& path, bool swap);
    static std::optional<SimpleBitmap> LoadInternal(std::span<const uint8_t> data, bool swap);
    // Reads only the header; nothing when the resource is missing or too short.
    static std::optional<TgaImageSize> GetResourceImageSize(const std::string& name);
    static uint32_t PackColor(int low, int second, int third, int alpha);
};

} // namespace ostra
