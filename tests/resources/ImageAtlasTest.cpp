// The shipped images in the renderer's atlases: at each window scaling every
// image and every "_Large" variant the kind tables name resolves, at the size
// its files give for that scaling.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/instruments/EffectType.h"
#include "model/instruments/GeneratorType.h"
#include "render/DpiScaling.h"
#include "render/RecordingBackend.h"
#include "resources/ImageNames.h"

namespace ostra {
namespace {

std::set<std::string> LargeNames()
{
    std::set<std::string> names = {GeneratorType::DefaultLargeGeneratorIcon};
    for (int32_t i = 0; i < GeneratorType::Count; i++)
        names.insert(GeneratorType::GetIconForName(GeneratorType::Names[i], true));
    for (int32_t i = 0; i < EffectType::Count; i++)
        names.insert(EffectType::GetIconForName(EffectType::Names[i], true));
    return names;
}

class ImageAtlas : public ::testing::TestWithParam<float> {};

TEST_P(ImageAtlas, EveryImageResolvesAtItsScaledSize)
{
    const float scaling = GetParam();
    const DpiScaling dpi(scaling, scaling);
    RecordingBackend graphics(dpi);
    for (std::string_view name : test::ImageNames) {
        const TextureAtlasRef ref = graphics.GetTextureAtlasRef(name);
        ASSERT_TRUE(ref) << name << " at " << scaling;
        // The tiles have one file and keep its size.
        const int expected = test::IsTile(name) ? test::ImageSize(name) : int(test::ImageSize(name) * scaling);
        EXPECT_EQ(ref.Width(), expected) << name << " at " << scaling;
        EXPECT_EQ(ref.Height(), expected) << name << " at " << scaling;
    }
}

TEST_P(ImageAtlas, LargeVariantsResolveAtTwiceTheSize)
{
    const float scaling = GetParam();
    const DpiScaling dpi(scaling, scaling);
    RecordingBackend graphics(dpi);
    for (const std::string& name : LargeNames()) {
        const TextureAtlasRef ref = graphics.GetTextureAtlasRef(name);
        ASSERT_TRUE(ref) << name << " at " << scaling;
        EXPECT_EQ(ref.Width(), int(32 * scaling)) << name << " at " << scaling;
        EXPECT_EQ(ref.Height(), int(32 * scaling)) << name << " at " << scaling;
    }
}

INSTANTIATE_TEST_SUITE_P(Scalings, ImageAtlas, ::testing::Values(1.0f, 1.5f, 2.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return "Percent" + std::to_string(int(info.param * 100));
                         });

} // namespace
} // namespace ostra
