// Interface images packed into atlases from the tests' own TGA files at
// several window scalings: variant choice, resampling, size classes, cells
// and lookups.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "render/ImageSource.h"
#include "render/RecordingBackend.h"
#include "render/TextureAtlas.h"

namespace ostra {
namespace {

// Uncompressed 32-bit TGA, rows from the top.
std::vector<uint8_t> Tga(int width, int height)
{
    // The header is 18 bytes long, with width and height each stored low byte first.
    std::vector<uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8),
                                  uint8_t(height), uint8_t(height >> 8), 32, 0x28};
    // The first channel counts the pixels modulo 256, so neighbours differ; the tests here check
    // sizes and positions, not pixel values.
    for (int i = 0; i < width * height; i++)
        bytes.insert(bytes.end(), {uint8_t(i), 0x80, 0xFF, 0xFF});
    return bytes;
}

// An image source held in memory. The map is filled in the constructor and not changed afterwards,
// so the spans that Find hands out stay valid for as long as the object lives.
class TestImages final : public ImageSource {
public:
    TestImages()
    {
        // base name, 1x side, and whether 2x and 4x files exist
        Add("Add", 16, true, false);
        Add("Check", 16, false, false);
        // Smaller than the smallest size class, so it shows an image sharing an atlas with wider
        // ones.
        Add("Dot", 4, true, false);
        Add("GeneratorSine", 16, true, true);
        Add("effectDelay", 16, true, true);
        Add("MasterChannel", 16, true, true);
        Add("Big", 32, true, false);
        // Lies outside the Images prefix and holds no readable image; the atlas build has to pass
        // it over, and its name must not become an element.
        files["OstraStudio.Resources.Shaders.NotAnImage.frag"] = {1, 2, 3};
    }
    std::vector<std::string> Names() const override
    {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : files)
            names.push_back(name);
        return names;
    }
    std::optional<std::span<const uint8_t>> Find(std::string_view name) const override
    {
        // The map's default ordering compares std::string keys only, so the view has to be copied
        // into one for the lookup.
        const auto it = files.find(std::string(name));
        if (it == files.end())
            return std::nullopt;
        return std::span<const uint8_t>(it->second);
    }

private:
    // Stores the 1x file under the plain name and the larger variants with an @2x or @4x suffix,
    // each with its side multiplied to match.
    void Add(const std::string& base, int side, bool x2, bool x4)
    {
        const std::string prefix = "OstraStudio.Resources.Images." + base;
        files[prefix + ".tga"] = Tga(side, side);
        if (x2)
            files[prefix + "@2x.tga"] = Tga(2 * side, 2 * side);
        if (x4)
            files[prefix + "@4x.tga"] = Tga(4 * side, 4 * side);
    }
    std::map<std::string, std::vector<uint8_t>> files;
};

struct Expected {
    const char* name;
    int side;      // of the element, after resampling
    int sizeClass; // the atlas it lands in
};

// One window scaling with the elements to look up at it.
struct AtlasCase {
    float scaling;
    std::vector<Expected> images;
};

// GoogleTest finds this by the parameter's namespace, so it must stay beside AtlasCase; without it
// a failing case would be printed as raw bytes.
void PrintTo(const AtlasCase& c, std::ostream* os)
{
    *os << "scaling " << c.scaling;
}

class AtlasScaling : public ::testing::TestWithParam<AtlasCase> {};

TEST_P(AtlasScaling, ImagesTakeTheirVariantSizeAndClass)
{
    const DpiScaling dpi(GetParam().scaling, 1.0f);
    RecordingBackend graphics(dpi, true);
    const TestImages images;
    graphics.BuildTextureAtlases(images);
    for (const Expected& e : GetParam().images) {
        SCOPED_TRACE(e.name);
        const TextureAtlasRef ref = graphics.GetTextureAtlasRef(e.name);
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref.ElementSize(), Point(e.side, e.side));
        ASSERT_TRUE(graphics.Atlases().count(e.sizeClass));
        // Compares addresses: the reference must point at the very atlas filed under that size
        // class, not at one of equal content.
        EXPECT_EQ(ref.Atlas(), graphics.Atlases().at(e.sizeClass).get());
    }
    // MasterChannel has the same three files as GeneratorSine, so a 4x file alone does not bring a
    // _Large element.
    EXPECT_FALSE(graphics.GetTextureAtlasRef("MasterChannel_Large"));
    EXPECT_FALSE(graphics.GetTextureAtlasRef("Add_Large"));
    EXPECT_FALSE(graphics.GetTextureAtlasRef("NoSuchImage"));
    EXPECT_FALSE(graphics.GetTextureAtlasRef("NotAnImage"));
}

// Sides are the 1x side times the scaling: Add at 1.5 is 24, Dot is 6, and GeneratorSine_Large,
// twice the base, is 48. Check has no 2x file and stays at 16 throughout. The smallest class grows
// too, 16, 32, 32 and 64 for the four scalings, which is why even Dot lands in 64 at 2.5. Test
// names may not contain a dot, so the scaling is multiplied by ten: 1.5 becomes Scaling15.
INSTANTIATE_TEST_SUITE_P(
    Scalings, AtlasScaling,
    ::testing::Values(
        AtlasCase{1.0f,
                  {{"Add", 16, 16},
                   {"Check", 16, 16},
                   {"Dot", 4, 16},
                   {"GeneratorSine", 16, 16},
                   {"GeneratorSine_Large", 32, 32},
                   {"effectDelay_Large", 32, 32},
                   {"MasterChannel", 16, 16},
                   {"Big", 32, 32}}},
        AtlasCase{1.5f,
                  {{"Add", 24, 32},
                   {"Check", 16, 32},
                   {"Dot", 6, 32},
                   {"GeneratorSine", 24, 32},
                   {"GeneratorSine_Large", 48, 64},
                   {"MasterChannel", 24, 32},
                   {"Big", 48, 64}}},
        AtlasCase{2.0f,
                  {{"Add", 32, 32},
                   {"Check", 16, 32},
                   {"Dot", 8, 32},
                   {"GeneratorSine_Large", 64, 64},
                   {"MasterChannel", 32, 32},
                   {"Big", 64, 64}}},
        AtlasCase{2.5f,
                  {{"Add", 40, 64},
                   {"Check", 16, 64},
                   {"Dot", 10, 64},
                   {"GeneratorSine_Large", 80, 128},
                   {"Big", 80, 128}}}),
    [](const auto& info) { return "Scaling" + std::to_string(int(info.param.scaling * 10)); });

TEST(TextureAtlases, CellsAreLaidOutInRowsOfTheWidestImageWithoutPadding)
{
    const DpiScaling dpi;
    RecordingBackend graphics(dpi, true);
    const TestImages images;
    graphics.BuildTextureAtlases(images);
    const TextureAtlas& atlas16 = *graphics.Atlases().at(16);
    // Sorted by byte order, as the binary search expects.
    EXPECT_EQ(atlas16.ElementNames(),
              (std::vector<std::string>{"Add", "Check", "Dot", "GeneratorSine", "MasterChannel", "effectDelay"}));
    // Cells are 16 wide, so element 2 starts at 2 * 16 = 32, but its rectangle keeps the image's
    // own 4 by 4 size.
    EXPECT_EQ(atlas16.GetElementRect(2), Rectangle(32, 0, 4, 4));
    EXPECT_EQ(atlas16.GetElementRect(5), Rectangle(80, 0, 16, 16));
    // Six cells need 96 pixels; the texture is 128 wide.
    EXPECT_EQ(atlas16.Size(), Point(128, 16));
    float u0, v0, u1, v1;
    atlas16.GetElementUVs(2, u0, v0, u1, v1);
    // Coordinates are fractions of the whole texture, not of the cell: Dot spans 32 to 36 of 128
    // across and 0 to 4 of 16 down.
    EXPECT_FLOAT_EQ(u0, 32.0f / 128.0f);
    EXPECT_FLOAT_EQ(u1, 36.0f / 128.0f);
    EXPECT_FLOAT_EQ(v1, 4.0f / 16.0f);
    EXPECT_TRUE(atlas16.IsAtlas());
    EXPECT_LT(atlas16.GetElementIndex("Zzz"), 0);
}

TEST(TextureAtlases, LookupsByListWithAPrefixAndClearing)
{
    const DpiScaling dpi;
    RecordingBackend graphics(dpi, true);
    const TestImages images;
    graphics.BuildTextureAtlases(images);
    const std::vector<std::string> names = {"Sine", "Nope"};
    // The prefix is put before each name, so "Sine" finds GeneratorSine. Results keep the list's
    // order, and a name without an image leaves an empty reference in its place.
    const std::vector<TextureAtlasRef> refs = graphics.GetTextureAtlasRefs(names, "Generator");
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_TRUE(refs[0]);
    EXPECT_FALSE(refs[1]);
    // Emptied first, so that a DeleteTexture found below can only come from ClearAtlases.
    graphics.ClearLog();
    graphics.ClearAtlases();
    EXPECT_TRUE(graphics.Atlases().empty());
    EXPECT_FALSE(graphics.GetTextureAtlasRef("Add"));
    EXPECT_NE(graphics.Transcript().find("DeleteTexture"), std::string::npos);
}

TEST(TextureAtlases, WithoutImagesEveryLookupGivesNone)
{
    class NoImages final : public ImageSource {
    public:
        std::vector<std::string> Names() const override { return {}; }
        std::optional<std::span<const uint8_t>> Find(std::string_view) const override { return std::nullopt; }
    };
    const DpiScaling dpi;
    RecordingBackend graphics(dpi, true);
    const NoImages none;
    graphics.BuildTextureAtlases(none);
    // No images means no atlas at all, not an atlas without elements.
    EXPECT_TRUE(graphics.Atlases().empty());
    EXPECT_FALSE(graphics.GetTextureAtlasRef("Add"));
}

TEST(TextureAtlases, TheRendererBuildsItsAtlasesFromTheEmbeddedImages)
{
    const DpiScaling dpi;
    // Constructed without the second argument and with no call to BuildTextureAtlases: the lookups
    // below work on what the constructor built.
    RecordingBackend graphics(dpi);
    const TextureAtlasRef sine = graphics.GetTextureAtlasRef("GeneratorSine_Large");
    ASSERT_TRUE(sine);
    EXPECT_EQ(sine.ElementSize(), Point(32, 32));
    EXPECT_FALSE(graphics.GetTextureAtlasRef("MasterChannel_Large"));
    EXPECT_TRUE(graphics.GetTextureAtlasRef("Check"));
}

TEST(TextureAtlases, AnUnknownNameIsToldOnceAsAWarningAndNoNameNever)
{
    class Messages final : public ILogOutput {
    public:
        void LogMessage(const std::string& text) override { lines.push_back(text); }
        void ReportProgress(float) override {}
        bool AbortOperation() const override { return false; }
        std::vector<std::string> lines;
    };
    const DpiScaling dpi;
    RecordingBackend graphics(dpi, true);
    const TestImages images;
    graphics.BuildTextureAtlases(images);
    Messages log;
    // Set after the atlases are built, so that only messages from the lookups are collected.
    Log::SetLogOutput(&log, LogSeverity::Warning);
    EXPECT_TRUE(graphics.GetTextureAtlasRef("Add"));
    EXPECT_FALSE(graphics.GetTextureAtlasRef(""));
    for (int i = 0; i < 3; i++)
        EXPECT_FALSE(graphics.GetTextureAtlasRef("NeverDrawnA"));
    // The repeated name checks that one list also warns once, and the warning must carry the name
    // with its prefix.
    const std::vector<std::string> names = {"NeverDrawnB", "Sine", "NeverDrawnB"};
    const std::vector<TextureAtlasRef> refs = graphics.GetTextureAtlasRefs(names, "Generator");
    EXPECT_TRUE(refs[1]);
    // The log holds a pointer to a local object and must let go of it before the test returns. The
    // checks above are EXPECTs for that reason: a failing ASSERT would return early and leave the
    // pointer behind.
    Log::ClearLogOutput();
    // Five failed lookups, three of A and two of B, give two lines; the empty name adds none.
    ASSERT_EQ(log.lines.size(), 2u) << ::testing::PrintToString(log.lines);
    EXPECT_EQ(log.lines[0], "Warning: Unknown image \"NeverDrawnA\"; nothing is drawn for it.");
    EXPECT_EQ(log.lines[1], "Warning: Unknown image \"GeneratorNeverDrawnB\"; nothing is drawn for it.");
}

} // namespace
} // namespace ostra
