// The interface images: at start-up each picks the variant that suits the
// window scaling, images are grouped by size class and each class is packed
// into one atlas texture.
#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/media/SimpleBitmap.h"
#include "platform/media/TgaFile.h"
#include "render/GraphicsBase.h"
#include "render/TextureAtlas.h"

namespace ostra {

namespace {

constexpr std::string_view kImagePrefix = "OstraStudio.Resources.Images.";
// The width a row of cells aims for, not a limit: a cell wider than this still gets a column of
// its own.
constexpr int kAtlasRowWidth = 1024;

// 20 gives 32, 32 stays 32, and anything below 2 gives 1.
int NextPowerOfTwo(int value)
{
    int p = 1;
    while (p < value)
        p <<= 1;
    return p;
}

// "*" matches any run of characters; letters compare without case.
bool MatchesWildcard(std::string_view text, std::string_view pattern)
{
    // The pattern has to cover the whole text, so running out of pattern succeeds only when the
    // text has run out too.
    if (pattern.empty())
        return text.empty();
    if (pattern[0] == '*') {
        // The bound includes text.size(), so "*" can also match nothing: "Effect*" accepts plain
        // "Effect".
        for (size_t i = 0; i <= text.size(); i++)
            if (MatchesWildcard(text.substr(i), pattern.substr(1)))
                return true;
        return false;
    }
    return !text.empty() && std::tolower((unsigned char)text[0]) == std::tolower((unsigned char)pattern[0]) &&
           MatchesWildcard(text.substr(1), pattern.substr(1));
}

// Reads the size from the 18-byte TGA header without decoding pixels. Both sides are little-endian
// 16-bit values: bytes 0x20, 0x01 give 32 + 256 = 288.
Point TgaSize(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 18)
        throw std::runtime_error("an image resource too short for its header");
    return Point(bytes[12] | bytes[13] << 8, bytes[14] | bytes[15] << 8);
}

// The half is there because the scaled variants are drawn for a factor of 2: a 64-pixel side at
// 1.5 becomes 48. Fractions are cut off, and the result never drops below 1.
int ScaledSide(int side, float scaling) { return std::max(1, int(float(side) * scaling * 0.5f)); }

} // namespace

const std::array<std::string_view, 2> GraphicsBase::AtlasLargeWildcards = {"Generator*", "Effect*"};

// Picks the file by window factor and falls back when a variant does not exist. At 1.5 a large
// image takes @4x and needs scaling; at 2 it takes @4x as it is; at 1 it takes @2x unscaled, twice
// the normal size. The plain file is used at its own size whatever the factor.
std::string GraphicsBase::GetScaledFilename(const std::string& name, bool largeVersion, bool& needsScaling) const
{
    const float s = dpi->Window();
    needsScaling = false;
    if (s > 1.0f && largeVersion && images->Exists(name + "@4x.tga")) {
        needsScaling = s != 2.0f;
        return name + "@4x.tga";
    }
    if ((largeVersion || s > 1.0f) && images->Exists(name + "@2x.tga")) {
        needsScaling = s > 1.0f && s != 2.0f;
        return name + "@2x.tga";
    }
    return name + ".tga";
}

SimpleBitmap GraphicsBase::LoadBitmapFromResource(const std::string& filename, bool scale) const
{
    const auto bytes = images->Find(filename);
    // A missing resource and one that cannot be decoded both end up as an empty optional, and so
    // in the same exception.
    std::optional<SimpleBitmap> bmp = bytes ? TgaFile::LoadInternal(*bytes, true) : std::nullopt;
    if (!bmp)
        throw std::runtime_error("cannot read the image resource " + filename);
    if (!scale)
        return std::move(*bmp);
    const float s = dpi->Window();
    return SimpleBitmap::Resize(*bmp, ScaledSide(bmp->Width(), s), ScaledSide(bmp->Height(), s));
}

// Old atlases go first, so an exception on a missing or short image leaves the renderer without
// the full set. TextureAtlasRef values handed out earlier point into the destroyed atlases and
// must be looked up again.
void GraphicsBase::BuildTextureAtlases(const ImageSource& source)
{
    ClearAtlases();
    // GetScaledFilename and LoadBitmapFromResource read through this pointer, so it is set before
    // either runs. The source is not copied and has to outlive later loads.
    images = &source;
    std::set<std::string> baseNames;
    for (const std::string& resource : source.Names()) {
        if (!resource.starts_with(kImagePrefix))
            continue;
        std::string base = resource.substr(kImagePrefix.size());
        const size_t at = base.find('@');
        base = at != std::string::npos ? base.substr(0, at) : base.substr(0, base.size() >= 4 ? base.size() - 4 : 0);
        baseNames.insert(base);
    }

    const float s = dpi->Window();
    // Small images share one class: at 1.5 the floor is 24, so a 10 by 10 image goes into class
    // 32.
    const int minSize = DpiScaling::RoundToInt(double(16.0f * s));
    std::map<int, std::vector<AtlasTextureDesc>> classes;
    for (const std::string& base : baseNames) {
        const bool large = std::any_of(AtlasLargeWildcards.begin(), AtlasLargeWildcards.end(),
                                       [&](std::string_view w) { return MatchesWildcard(base, w); });
        // Images matching a large wildcard are entered twice, the second time with "_Large" after
        // the name; the others leave the loop after the first pass.
        for (bool largeVersion : {false, true}) {
            if (largeVersion && !large)
                break;
            bool needsScaling = false;
            const std::string file = GetScaledFilename(std::string(kImagePrefix) + base, largeVersion, needsScaling);
            const auto bytes = source.Find(file);
            if (!bytes)
                throw std::runtime_error("the image resource " + file + " is missing");
            Point size = TgaSize(*bytes);
            // Uses the same rounding as LoadBitmapFromResource, so the class chosen here fits the
            // bitmap loaded later.
            if (needsScaling)
                size = Point(ScaledSide(size.x, s), ScaledSide(size.y, s));
            const int sizeClass = NextPowerOfTwo(std::max({size.x, size.y, minSize}));
            classes[sizeClass].push_back({largeVersion ? base + "_Large" : base, file, needsScaling});
        }
    }
    for (auto& [sizeClass, descs] : classes) {
        // Orders by final name, suffix included, so the layout does not depend on the order in
        // which variants were added.
        std::sort(descs.begin(), descs.end(),
                  [](const AtlasTextureDesc& a, const AtlasTextureDesc& b) { return a.Name < b.Name; });
        atlases[sizeClass] = CreateTextureAtlasFromResources(descs);
    }
}

// Packs the images into a grid whose cells take the largest width and height of the group;
// grouping by size class beforehand keeps the unused space small.
std::unique_ptr<TextureAtlas> GraphicsBase::CreateTextureAtlasFromResources(std::span<const AtlasTextureDesc> descs)
{
    std::vector<SimpleBitmap> bitmaps;
    std::vector<std::string> names;
    int cellWidth = 1, cellHeight = 1;
    for (const AtlasTextureDesc& desc : descs) {
        bitmaps.push_back(LoadBitmapFromResource(desc.Filename, desc.NeedsScaling));
        names.push_back(desc.Name);
        cellWidth = std::max(cellWidth, bitmaps.back().Width());
        cellHeight = std::max(cellHeight, bitmaps.back().Height());
    }
    // Cells 48 wide give 1024 / 48 = 21 columns, so image 22 sits in column 1 of row 1, at x 48.
    const int columns = std::max(1, kAtlasRowWidth / cellWidth);
    std::vector<Rectangle> rects;
    int right = 1, bottom = 1;
    for (size_t i = 0; i < bitmaps.size(); i++) {
        const Rectangle r(int(i % size_t(columns)) * cellWidth, int(i / size_t(columns)) * cellHeight,
                          bitmaps[i].Width(), bitmaps[i].Height());
        rects.push_back(r);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    // Sized from the occupied extent rather than whole cells, then rounded up: 21 columns of 48
    // reach 1008 and give 1024.
    const int width = NextPowerOfTwo(right), height = NextPowerOfTwo(bottom);
    const int id = CreateTexture(width, height, TextureFormat::Rgba, false);
    for (size_t i = 0; i < bitmaps.size(); i++)
        UpdateTexture(id, rects[i].x, rects[i].y, rects[i].width, rects[i].height,
                      std::span<const uint32_t>(bitmaps[i].Data()));
    // Names and rectangles were filled in the same order, so one index serves both. They are moved
    // out last, after the uploads have used the rectangles.
    return std::make_unique<TextureAtlas>(*this, id, width, height, std::move(names), std::move(rects));
}

TextureAtlasRef GraphicsBase::GetTextureAtlasRef(std::string_view name) const
{
    for (const auto& [sizeClass, atlas] : atlases) {
        const int index = atlas->GetElementIndex(name);
        if (index >= 0) {
            const Point size = atlas->GetElementSize(index);
            // The reference holds a plain pointer to the atlas and stays valid until ClearAtlases.
            return TextureAtlasRef{atlas.get(), index, size.x, size.y};
        }
    }
    // Controls look their images up once when they are built, and a dialog is
    // built again each time it opens, so a missing image is told once per name
    // rather than once per lookup. No name means no image and is not told.
    if (!name.empty()) {
        // Shared by all renderers in the process, which may look images up from different threads;
        // hence the lock.
        static std::mutex warnedMutex;
        static std::set<std::string, std::less<>> warnedNames;
        std::lock_guard lock(warnedMutex);
        if (warnedNames.emplace(name).second)
            Log::LogMessage(LogSeverity::Warning,
                            "Unknown image \"" + std::string(name) + "\"; nothing is drawn for it.");
    }
    return {};
}

// The result has the same length and order as names. An unknown image leaves an empty reference in
// its place, so callers can index both alike.
std::vector<TextureAtlasRef> GraphicsBase::GetTextureAtlasRefs(std::span<const std::string> names,
                                                               std::string_view prefix) const
{
    std::vector<TextureAtlasRef> refs;
    refs.reserve(names.size());
    for (const std::string& name : names)
        refs.push_back(GetTextureAtlasRef(prefix.empty() ? name : std::string(prefix) + name));
    return refs;
}

void GraphicsBase::ClearAtlases()
{
    for (auto& [sizeClass, atlas] : atlases)
        atlas->Dispose();
    atlases.clear();
}

std::unique_ptr<Texture> GraphicsBase::CreateEmptyTexture(int width, int height, TextureFormat format, bool filter)
{
    // The new texture has no pixels uploaded here; the caller has to fill it.
    return std::make_unique<Texture>(*this, CreateTexture(width, height, format, filter), width, height, true,
                                     filter);
}

} // namespace ostra
