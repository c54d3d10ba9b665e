/*
 * Ties each style to a size, a weight and a Font through two tables indexed alike, kFields and
 * FontDefinitions. The main constructor makes both collections, then one Font per style over them,
 * and SetAll writes the pointers into the public fields that Get and the two searches read. The
 * other constructor borrows its fonts and owns nothing, which is why the clean-up methods test for
 * null.
 */
#include "render/text/Fonts.h"

#include <cmath>

#include "render/GraphicsBase.h"

namespace ostra {

namespace {

using FontField = Font* Fonts::*;

// Must follow the order of RenderFontStyle, whose value is the index here.
constexpr std::array<FontField, int(RenderFontStyle::Max)> kFields = {
    &Fonts::FontExtremelySmall, &Fonts::FontExtremelySmallBold, &Fonts::FontVerySmall, &Fonts::FontVerySmallBold,
    &Fonts::FontSmall,          &Fonts::FontSmallBold,          &Fonts::FontMedium,    &Fonts::FontMediumBold,
    &Fonts::FontLarge,          &Fonts::FontVeryLarge,          &Fonts::FontVeryLargeBold, &Fonts::FontHuge,
};

} // namespace

// Sizes must rise within each weight, since both searches stop at the first font that is too
// large.
const std::array<FontDefinition, int(RenderFontStyle::Max)> Fonts::FontDefinitions = {{
    {false, 7},
    {true, 7},
    {false, 9},
    {true, 9},
    {false, 11},
    {true, 11},
    {false, 13},
    {true, 13},
    {false, 17},
    {false, 21},
    {true, 21},
    {false, 29},
}};

Fonts::Fonts(GraphicsBase& graphics)
{
    // The collections come first because the loop below dereferences Regular() and Bold().
    fontCollections[0] = std::make_unique<FontCollection>(FontCollection::FontListRegular());
    fontCollections[1] = std::make_unique<FontCollection>(FontCollection::FontListBold());
    std::array<Font*, int(RenderFontStyle::Max)> fonts{};
    for (size_t i = 0; i < FontDefinitions.size(); i++) {
        const FontDefinition& d = FontDefinitions[i];
        // Rounded down to whole pixels: size 13 at a factor of 1.25 is 16.25, so 16.
        const int pixels = int(std::floor(float(d.Size) * graphics.Dpi().Font()));
        ownedFonts[i] = std::make_unique<Font>(graphics, d.Bold ? *Bold() : *Regular(), pixels);
        fonts[i] = ownedFonts[i].get();
    }
    SetAll(fonts);
}

Fonts::Fonts(Font* medium, Font* mediumBold)
{
    std::array<Font*, int(RenderFontStyle::Max)> fonts{};
    for (size_t i = 0; i < FontDefinitions.size(); i++)
        fonts[i] = FontDefinitions[i].Bold ? mediumBold : medium;
    SetAll(fonts);
}

Fonts::~Fonts() { Dispose(); }

void Fonts::SetAll(const std::array<Font*, int(RenderFontStyle::Max)>& fonts)
{
    for (size_t i = 0; i < kFields.size(); i++)
        this->*kFields[i] = fonts[i];
}

Font* Fonts::Get(RenderFontStyle style) const { return this->*kFields[size_t(style)]; }

Font* Fonts::GetBestMatchingFontByWidth(std::string_view text, int width, bool bold) const
{
    Font* best = nullptr;
    for (size_t i = 0; i < FontDefinitions.size(); i++) {
        if (FontDefinitions[i].Bold != bold)
            continue;
        Font* font = this->*kFields[i];
        // If even the smallest font of this weight is too wide, it is returned anyway.
        if (font->MeasureString(text) > width)
            return best ? best : font;
        best = font;
    }
    return best ? best : FontExtremelySmall;
}

Font* Fonts::GetBestMatchingFontByHeight(const GraphicsBase& graphics, int height, bool bold) const
{
    Font* best = nullptr;
    for (size_t i = 0; i < FontDefinitions.size(); i++) {
        if (FontDefinitions[i].Bold != bold)
            continue;
        // At a factor of 1.5 and height 20, regular size 13 (19.5) fits and 17 (25.5) ends the
        // search.
        if (float(FontDefinitions[i].Size) * graphics.Dpi().Font() > float(height))
            break;
        best = this->*kFields[i];
    }
    return best ? best : FontExtremelySmall;
}

void Fonts::ClearGlyphCache(GraphicsBase& graphics)
{
    for (auto& font : ownedFonts)
        if (font)
            font->ClearCachedData();
    // Index 0 stays loaded because GetFontScale reads it; the others reload on demand.
    for (auto& collection : fontCollections)
        if (collection)
            collection->ReleaseFontData(1);
    graphics.ClearGlyphCache();
}

// Runs again from the destructor without harm, since released handles are null by then.
void Fonts::Dispose()
{
    for (auto& collection : fontCollections)
        if (collection)
            collection->Dispose();
}

} // namespace ostra
