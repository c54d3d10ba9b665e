#pragma once
// The twelve interface fonts of a window, over the regular and the bold font
// collections. Created after the renderer, disposed before it.
#include <array>
#include <memory>
#include <string_view>

#include "render/text/Font.h"
#include "render/text/FontCollection.h"

namespace ostra {

class GraphicsBase;

enum class RenderFontStyle : int {
    ExtremelySmall,
    ExtremelySmallBold,
    VerySmall,
    VerySmallBold,
    Small,
    SmallBold,
    Medium,
    MediumBold,
    Large,
    VeryLarge,
    VeryLargeBold,
    Huge,
    Max,
};

struct FontDefinition {
    bool Bold;
    int Size;
};

struct Fonts {
    static const std::array<FontDefinition, int(RenderFontStyle::Max)> FontDefinitions;

    explicit Fonts(GraphicsBase& graphics);
    // For test doubles that only measure: every regular style is medium and
    // every bold one mediumBold.
    Fonts(Font* medium, Font* mediumBold);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    Font* FontExtremelySmall = nullptr;
    Font* FontExtremelySmallBold = nullptr;
    Font* FontVerySmall = nullptr;
    Font* FontVerySmallBold = nullptr;
    Font* FontSmall = nullptr;
    Font* FontSmallBold = nullptr;
    Font* FontMedium = nullptr;
    Font* FontMediumBold = nullptr;
    Font* FontLarge = nullptr;
    Font* FontVeryLarge = nullptr;
    Font* FontVeryLargeBold = nullptr;
    Font* FontHuge = nullptr;

    Font* Get(RenderFontStyle style) const;
    Font* GetBestMatchingFontByWidth(std::string_view text, int width, bool bold) const;
    Font* GetBestMatchingFontByHeight(const GraphicsBase& graphics, int height, bool bold) const;
    FontCollection* Regular() const { return fontCollections[0].get(); }
    FontCollection* Bold() const { return fontCollections[1].get(); }

    // Forgets every glyph, unloads all font files but the Latin one and
    // empties the renderer's glyph textures.
    void ClearGlyphCache(GraphicsBase& graphics);
    void Dispose();

private:
    void SetAll(const std::array<Font*, int(RenderFontStyle::Max)>& fonts);

    std::array<std::unique_ptr<FontCollection>, 2> fontCollections;
    std::array<std::unique_ptr<Font>, int(RenderFontStyle::Max)> ownedFonts;
};

} // namespace ostra
