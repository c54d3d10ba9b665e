// The embedded interface images: the set of names, every scale of each read
// back at its size, and every name the kind and channel tables ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "model/instruments/EffectType.h"
#include "model/instruments/GeneratorType.h"
#include "model/song/ChannelIconType.h"
#include "model/song/ChannelType.h"
#include "model/song/EffectChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/SampleChannel.h"
#include "platform/Resources.h"
#include "platform/media/TgaFile.h"
#include "resources/ImageNames.h"

namespace ostra {
namespace {

// Ends with the dot, so cutting it off a resource name leaves the plain file name.
const std::string Prefix = "OstraStudio.Resources.Images.";

// The set drops order and duplicates, so a name listed twice in the table goes unnoticed.
std::set<std::string> ExpectedNames() { return {test::ImageNames.begin(), test::ImageNames.end()}; }

// Both sides are compared with the list for equality, so a drawing that was never listed fails
// just as a listed one without a file does.
TEST(Images, TheDrawingsTheEmbeddedBaseNamesAndTheListAreTheSameSet)
{
    std::set<std::string> drawings;
    // Reads the source tree, not the embedded data, and does not descend into subfolders. A
    // missing folder throws and fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(OSTRA_SOURCE_DIR) + "/Resources/Images"))
        if (entry.path().extension() == ".svg")
            drawings.insert(entry.path().stem().string());
    EXPECT_EQ(drawings, ExpectedNames());

    std::set<std::string> embedded;
    for (const std::string& name : Resources::Names())
        if (test::StartsWith(name, Prefix)) {
            const std::string file = name.substr(Prefix.size());
            embedded.insert(file.substr(0, std::min(file.find('@'), file.size() - 4)));
            // An embedded "Add.svg" would also be cut to "Add" and pass the set comparison, so it
            // needs its own check.
            EXPECT_FALSE(test::EndsWith(name, ".svg")) << name;
        }
    EXPECT_EQ(embedded, ExpectedNames());
}

TEST(Images, EveryScaleReadsBackAtItsSizeAndShowsSomething)
{
    for (std::string_view base : test::ImageNames) {
        const std::string name(base);
        const int size = test::ImageSize(base);
        // A 24-pixel image such as "Save" must measure 24, 48 and 96.
        for (int scale : {1, 2, 4}) {
            const std::string file = Prefix + name + (scale == 1 ? "" : "@" + std::to_string(scale) + "x") + ".tga";
            // A larger file for a tile is an error, not an extra, so its absence is checked before
            // moving on.
            if (scale > 1 && test::IsTile(base)) {
                EXPECT_FALSE(Resources::Exists(file)) << file << ": the tiles repeat at their 1x size";
                continue;
            }
            const auto image = TgaFile::LoadFromResource(file, true);
            // Has to stop the test, since the lines below dereference the image.
            ASSERT_TRUE(image.has_value()) << file;
            EXPECT_EQ(image->Width(), size * scale) << file;
            EXPECT_EQ(image->Height(), size * scale) << file;
            const auto& pixels = image->Data();
            // The top byte is alpha. One pixel that is not fully transparent is enough, which
            // catches a drawing that rendered to nothing.
            EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 0; })) << file;
        }
    }
}

// The program tints nearly every image, so those are white; colour belongs
// to the few drawn untinted.
TEST(Images, OnlyTheUntintedImagesCarryColour)
{
    // Looks at the 1x files only.
    for (std::string_view base : test::ImageNames) {
        const bool coloured = test::IsTile(base) || test::StartsWith(base, "Message") ||
                              test::IsOneOf(base, {"Warning", "WarningYellow", "WarningGood"});
        const auto image = TgaFile::LoadFromResource(Prefix + std::string(base) + ".tga", true);
        ASSERT_TRUE(image.has_value()) << base;
        bool anyColour = false;
        for (uint32_t p : image->Data()) {
            const uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
            // Colour means a visible pixel whose channels differ; a grey one does not count.
            if ((p >> 24) != 0 && (r != g || g != b))
                anyColour = true;
            const bool white = r == 255 && g == 255 && b == 255;
            // Soft edges must come from alpha alone: a half transparent white pixel passes, a grey
            // one fails. Fully transparent pixels may hold any colour.
            ASSERT_TRUE(coloured || (p >> 24) == 0 || white) << base << " has a pixel that is not white";
        }
        // A message or warning image without colour fails too. Tiles are exempt, so they may be
        // plain grey.
        EXPECT_TRUE(!coloured || test::IsTile(base) || anyColour) << base;
    }
}

// Checks one direction only: an image that no table names is allowed.
TEST(Images, EveryNameTheKindAndChannelTablesUseExists)
{
    std::set<std::string> used;
    for (const char* name : GeneratorType::IconNames)
        used.insert(name);
    for (const char* name : GeneratorType::CategoryIcons)
        used.insert(name);
    used.insert(GeneratorType::DefaultGeneratorIcon);
    for (const char* name : EffectType::IconNames)
        used.insert(name);
    for (const char* name : EffectType::CategoryIcons)
        used.insert(name);
    // This table may hold null entries, and building a string from null is undefined, so they are
    // skipped.
    for (const char* name : ChannelType::LargeIcons)
        if (name)
            used.insert(name);
    for (const char* name : ChannelIconType::Icons)
        used.insert(name);
    // The channel objects are temporaries; the set stores its own string before each one is
    // destroyed.
    used.insert(MasterChannel().IconName());
    used.insert(SampleChannel().IconName());
    used.insert(EffectChannel().IconName());
    used.insert({"Warning", "WarningYellow", "WarningGood"});

    const std::set<std::string> names = ExpectedNames();
    for (const std::string& name : used)
        EXPECT_TRUE(names.count(name)) << name;
}

// A "_Large" name is its image at twice the size: the base must be one the
// renderer gives a large variant (Generator*, Effect*), with a 2x file for
// scaling 1 and a 4x file for the scalings above.
TEST(Images, LargeNamesHaveTheFilesOfTheirLargeVariants)
{
    // A set, so an icon shared by several kinds is checked once.
    std::set<std::string> large = {GeneratorType::DefaultLargeGeneratorIcon};
    for (int32_t i = 0; i < GeneratorType::Count; i++)
        large.insert(GeneratorType::GetIconForName(GeneratorType::Names[i], true));
    for (int32_t i = 0; i < EffectType::Count; i++)
        large.insert(EffectType::GetIconForName(EffectType::Names[i], true));
    for (const std::string& name : large) {
        ASSERT_TRUE(test::EndsWith(name, "_Large")) << name;
        // Drops the six characters of "_Large", which the assertion above guarantees are there:
        // "EffectPan_Large" gives "EffectPan".
        const std::string base = name.substr(0, name.size() - 6);
        EXPECT_TRUE(test::StartsWith(base, "Generator") || test::StartsWith(base, "Effect")) << name;
        const auto doubled = TgaFile::GetResourceImageSize(Prefix + base + "@2x.tga");
        const auto quadrupled = TgaFile::GetResourceImageSize(Prefix + base + "@4x.tga");
        ASSERT_TRUE(doubled && quadrupled) << name;
        // Generator and effect images are 16 wide at 1x, hence 32 and 64. Heights are checked with
        // the other scales above.
        EXPECT_EQ(doubled->width, 32) << name;
        EXPECT_EQ(quadrupled->width, 64) << name;
    }
}

} // namespace
} // namespace ostra
