// The embedded interface images: the set of names, every scale of each read
// back at its size, and every name the kind and channel tables ask for.
#include <gtest/gtest.h>

#include <algorithm>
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

const std::string Prefix = "OstraStudio.Resources.Images.";

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool StartsWith(std::string_view name, std::string_view start) { return name.substr(0, start.size()) == start; }
bool EndsWith(std::string_view name, std::string_view end)
{
    return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
}

// The 1x size of each image: the toolbar, the large menus and messages, the
// small images, the vertices and the tiles; 16 x 16 for the rest.
int ImageSize(std::string_view name)
{
    if (IsOneOf(name, {"File", "Open", "Save", "Export", "Copy", "Cut", "Paste", "Undo", "Redo", "Config", "Play",
                       "Pause", "Rewind", "PopupPiano", "QwertyPiano", "Help"}))
        return 24;
    if (IsOneOf(name, {"Storage", "DemoSongs", "ExportAudio", "ExportMidi"}) || StartsWith(name, "ChannelType") ||
        StartsWith(name, "Message"))
        return 32;
    if (EndsWith(name, "Small"))
        return 12;
    if (IsOneOf(name, {"Vertex", "PowVertex", "NoteParamVertex", "NoteParamVertexHover"}))
        return 8;
    if (IsOneOf(name, {"VertexCompact", "PowVertexCompact"}))
        return 6;
    if (IsOneOf(name, {"Check", "YellowChecker"}))
        return 4;
    return 16;
}

bool IsTile(std::string_view name) { return IsOneOf(name, {"Check", "YellowChecker"}); }

std::set<std::string> ExpectedNames() { return {test::ImageNames.begin(), test::ImageNames.end()}; }

TEST(Images, TheDrawingsTheEmbeddedBaseNamesAndTheListAreTheSameSet)
{
    std::set<std::string> drawings;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(OSTRA_SOURCE_DIR) + "/Resources/Images"))
        if (entry.path().extension() == ".svg")
            drawings.insert(entry.path().stem().string());
    EXPECT_EQ(drawings, ExpectedNames());

    std::set<std::string> embedded;
    for (const std::string& name : Resources::Names())
        if (StartsWith(name, Prefix)) {
            const std::string file = name.substr(Prefix.size());
            embedded.insert(file.substr(0, std::min(file.find('@'), file.size() - 4)));
            EXPECT_FALSE(EndsWith(name, ".svg")) << name;
        }
    EXPECT_EQ(embedded, ExpectedNames());
}

TEST(Images, EveryScaleReadsBackAtItsSizeAndShowsSomething)
{
    for (std::string_view base : test::ImageNames) {
        const std::string name(base);
        const int size = ImageSize(base);
        for (int scale : {1, 2, 4}) {
            const std::string file = Prefix + name + (scale == 1 ? "" : "@" + std::to_string(scale) + "x") + ".tga";
            if (scale > 1 && IsTile(base)) {
                EXPECT_FALSE(Resources::Exists(file)) << file << ": the tiles repeat at their 1x size";
                continue;
            }
            const auto image = TgaFile::LoadFromResource(file, true);
            ASSERT_TRUE(image.has_value()) << file;
            EXPECT_EQ(image->Width(), size * scale) << file;
            EXPECT_EQ(image->Height(), size * scale) << file;
            const auto& pixels = image->Data();
            EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 0; })) << file;
        }
    }
}

// The program tints nearly every image, so those are white; colour belongs
// to the few drawn untinted.
TEST(Images, OnlyTheUntintedImagesCarryColour)
{
    for (std::string_view base : test::ImageNames) {
        const bool coloured = IsTile(base) || StartsWith(base, "Message") ||
                              IsOneOf(base, {"Warning", "WarningYellow", "WarningGood"});
        const auto image = TgaFile::LoadFromResource(Prefix + std::string(base) + ".tga", true);
        ASSERT_TRUE(image.has_value()) << base;
        bool anyColour = false;
        for (uint32_t p : image->Data()) {
            const uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
            if ((p >> 24) != 0 && (r != g || g != b))
                anyColour = true;
            const bool white = r == 255 && g == 255 && b == 255;
            ASSERT_TRUE(coloured || (p >> 24) == 0 || white) << base << " has a pixel that is not white";
        }
        EXPECT_TRUE(!coloured || IsTile(base) || anyColour) << base;
    }
}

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
    for (const char* name : ChannelType::LargeIcons)
        if (name)
            used.insert(name);
    for (const char* name : ChannelIconType::Icons)
        used.insert(name);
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
    std::set<std::string> large = {GeneratorType::DefaultLargeGeneratorIcon};
    for (int32_t i = 0; i < GeneratorType::Count; i++)
        large.insert(GeneratorType::GetIconForName(GeneratorType::Names[i], true));
    for (int32_t i = 0; i < EffectType::Count; i++)
        large.insert(EffectType::GetIconForName(EffectType::Names[i], true));
    for (const std::string& name : large) {
        ASSERT_TRUE(EndsWith(name, "_Large")) << name;
        const std::string base = name.substr(0, name.size() - 6);
        EXPECT_TRUE(StartsWith(base, "Generator") || StartsWith(base, "Effect")) << name;
        const auto doubled = TgaFile::GetResourceImageSize(Prefix + base + "@2x.tga");
        const auto quadrupled = TgaFile::GetResourceImageSize(Prefix + base + "@4x.tga");
        ASSERT_TRUE(doubled && quadrupled) << name;
        EXPECT_EQ(doubled->width, 32) << name;
        EXPECT_EQ(quadrupled->width, 64) << name;
    }
}

} // namespace
} // namespace ostra
