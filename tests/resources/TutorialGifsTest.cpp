// The ten tutorial animations as the program embeds them, decoded with the
// program's own GIF reader: each fills the tutorial's 960x540 image box,
// moves (at least 30 pictures that differ), keeps every frame on screen for
// at least 20 ms (browsers and our box treat shorter delays as "as fast as
// possible"), loops back to its first picture after 4 to 12 seconds and
// stays within 2 MiB.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Resources.h"
#include "platform/media/GifAnimation.h"

namespace ostra {
namespace {

constexpr int kPages = 10;

std::string PageResource(int page)
{
    return "OstraStudio.Resources.Tutorials.Tutorial" + std::to_string(page) + ".gif";
}

// FNV-1a: enough to tell pictures apart.
uint64_t Fingerprint(const std::vector<uint8_t>& pixels)
{
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t byte : pixels)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

struct Playthrough {
    int frames = 0;
    int shortestDelay = 1 << 30;
    int totalMilliseconds = 0;
    std::set<uint64_t> pictures;
    uint64_t firstPicture = 0;
    uint64_t pictureAfterRestart = 0;
    bool failed = false;
};

// One pass through the animation, frame by frame, as the image box plays it.
Playthrough PlayOnce(GifAnimation& gif)
{
    Playthrough pass;
    std::vector<uint8_t> pixels(size_t(gif.Width()) * gif.Height() * 3);
    for (;;) {
        const GifAnimation::AdvanceResult step = gif.AdvanceFrame();
        if (step == GifAnimation::AdvanceResult::Failed) {
            pass.failed = true;
            return pass;
        }
        gif.RenderFrame(pixels.data(), gif.Width() * 3, 3);
        const uint64_t picture = Fingerprint(pixels);
        if (step == GifAnimation::AdvanceResult::Restarted && pass.frames > 0) {
            pass.pictureAfterRestart = picture;
            return pass;
        }
        if (pass.frames == 0)
            pass.firstPicture = picture;
        pass.pictures.insert(picture);
        pass.shortestDelay = std::min(pass.shortestDelay, gif.FrameDelay());
        pass.totalMilliseconds += gif.FrameDelay();
        ++pass.frames;
    }
}

class TutorialGifsTest : public ::testing::TestWithParam<int> {};

TEST_P(TutorialGifsTest, PlaysAMovingLoopThatFillsTheImageBox)
{
    const int page = GetParam();
    const auto bytes = Resources::Find(PageResource(page));
    ASSERT_TRUE(bytes.has_value()) << PageResource(page) << " is not embedded";
    EXPECT_LE(bytes->size(), 2u * 1024 * 1024);

    std::unique_ptr<GifAnimation> gif(GifAnimation::Open(bytes->data(), bytes->size()));
    ASSERT_NE(gif, nullptr) << "page " << page << " does not decode";
    EXPECT_EQ(gif->Width(), 960);
    EXPECT_EQ(gif->Height(), 540);

    const Playthrough pass = PlayOnce(*gif);
    ASSERT_FALSE(pass.failed) << "page " << page << " has a damaged frame";
    EXPECT_GE(pass.pictures.size(), 30u) << "page " << page << " of " << pass.frames << " frames";
    EXPECT_GE(pass.shortestDelay, 20) << "page " << page;
    EXPECT_GE(pass.totalMilliseconds, 4000) << "page " << page;
    EXPECT_LE(pass.totalMilliseconds, 12000) << "page " << page;

    EXPECT_EQ(pass.pictureAfterRestart, pass.firstPicture) << "page " << page << " does not loop to its start";
}

INSTANTIATE_TEST_SUITE_P(Pages, TutorialGifsTest, ::testing::Range(0, kPages),
                         [](const ::testing::TestParamInfo<int>& info) { return "Page" + std::to_string(info.param); });

} // namespace
} // namespace ostra
