// GIF decoding through the program's binding: an ImageMagick animation with
// transparency and two disposal modes, interlacing, looping and bad input.
#include <gtest/gtest.h>

#include <array>

#include "platform/PlatformTestEnvironment.h"
#include "platform/media/ExternalTool.h"
#include "platform/media/Gif.h"

namespace ostra {
namespace {

using namespace ostra::testing;
using Bytes = std::vector<uint8_t>;
using Rgb = std::array<uint8_t, 3>;

constexpr Rgb Red = {255, 0, 0}, Green = {0, 255, 0}, Blue = {0, 0, 255}, White = {255, 255, 255}, Black = {0, 0, 0};

// Builds GIFs with ImageMagick: Frame writes raw pixels and returns the argument that names them,
// and Convert runs the tool and returns the finished file. A skip in SetUp keeps the test body
// from running.
class GifAnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ToolOnPath("convert"))
            GTEST_SKIP() << "ImageMagick is not installed";
    }

    // Writes one 4 x 4 RGBA frame; colour(x, y) gives nothing for transparent.
    std::string Frame(const std::string& name, std::function<std::optional<Rgb>(int, int)> colour, int height = 4)
    {
        Bytes raw;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < 4; x++) {
                auto c = colour(x, y);
                raw.insert(raw.end(), {c ? (*c)[0] : uint8_t(0), c ? (*c)[1] : uint8_t(0), c ? (*c)[2] : uint8_t(0),
                                       uint8_t(c ? 255 : 0)});
            }
        // Each frame of an animation needs its own name, because the files are read only later,
        // when Convert runs. Raw RGBA has no header, so the caller must pass a matching -size and
        // -depth ahead of this argument.
        auto path = folder.path / (name + ".rgba");
        WriteBytes(path, raw.data(), raw.size());
        return "rgba:" + path.string();
    }

    // Adds the program name in front and the output path behind, so callers give only settings and
    // inputs. A failed run is recorded but does not stop the test, which is why callers check the
    // size before indexing the result.
    Bytes Convert(std::vector<std::string> args)
    {
        auto out = folder.path / "out.gif";
        args.insert(args.begin(), "convert");
        args.push_back(out.string());
        auto run = RunTool(args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return ReadBytes(out);
    }

    TemporaryFolder folder;
};

// Returns the pixels row by row from the top, in the order Expect produces, so the two can be
// compared directly. The buffer takes its size from the decoder, so a wrong canvas size also makes
// the comparison fail.
std::vector<Rgb> Render(GifHandle gif)
{
    int w = Gif::GetWidth(gif), h = Gif::GetHeight(gif);
    Bytes buffer(static_cast<size_t>(w * h * 3), 0xCD);
    Gif::RenderFrame(gif, buffer.data(), w * 3, 3);
    std::vector<Rgb> pixels;
    for (size_t i = 0; i < buffer.size(); i += 3)
        pixels.push_back({buffer[i], buffer[i + 1], buffer[i + 2]});
    return pixels;
}

// The width is fixed at 4, as in Frame; only the height varies.
std::vector<Rgb> Expect(std::function<Rgb(int, int)> colour, int height = 4)
{
    std::vector<Rgb> pixels;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < 4; x++)
            pixels.push_back(colour(x, y));
    return pixels;
}

TEST_F(GifAnimationTest, ComposesFramesWithTransparencyDisposalAndDelays)
{
    auto none = [](int, int) { return std::optional<Rgb>(); };
    // ImageMagick applies settings to the images that follow, so each -dispose and -delay stands
    // before its frame. A disposal takes effect only when the next frame is drawn: the one given
    // for f2 shows in the third step, the one for f3 in the fourth.
    Bytes gif = Convert({"-size", "4x4", "-depth", "8",
                         "-dispose", "None", "-delay", "10", Frame("f1", [](int, int) { return std::optional(Red); }),
                         "-dispose", "Previous", "-delay", "20",
                         Frame("f2", [&](int x, int y) { return x < 2 && y < 2 ? std::optional(Green) : none(x, y); }),
                         "-dispose", "Background", "-delay", "30",
                         Frame("f3", [&](int x, int y) { return x == 3 && y == 3 ? std::optional(Blue) : none(x, y); }),
                         "-dispose", "None", "-delay", "40",
                         Frame("f4", [&](int x, int y) { return x == 0 && y == 3 ? std::optional(White) : none(x, y); }),
                         "-loop", "0"});
    ASSERT_GT(gif.size(), 13u);
    // ImageMagick puts the background at index 0, the red of the first frame;
    // pointing it at the second global colour (black) makes disposal visible.
    ASSERT_TRUE(gif[10] & 0x80);
    // The global map starts at byte 13 with three bytes per entry, so bytes 16 to 18 are entry 1.
    // Byte 11 of the screen descriptor holds the background index changed below.
    ASSERT_EQ(Rgb({gif[16], gif[17], gif[18]}), Black);
    gif[11] = 1;

    GifHandle handle = Gif::Open(gif.data(), gif.size(), 1);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(Gif::GetWidth(handle), 4);
    EXPECT_EQ(Gif::GetHeight(handle), 4);
    // Before the first advance there is no current frame: the delay is 0 and the canvas shows just
    // the background.
    EXPECT_EQ(Gif::GetFrameDelay(handle), 0);
    EXPECT_EQ(Render(handle), Expect([](int, int) { return Black; }));

    // GIF stores delays in hundredths of a second and the binding reports milliseconds, so -delay
    // 10 becomes 100. In the last step all but one pixel is black, because f3 covers the full 4 x
    // 4 canvas and clearing its area also removes the red below.
    struct Step {
        int delay;
        std::vector<Rgb> pixels;
    } steps[] = {
        {100, Expect([](int, int) { return Red; })},
        // Transparent pixels keep what lies below.
        {200, Expect([](int x, int y) { return x < 2 && y < 2 ? Green : Red; })},
        // The previous frame is undone before this one is drawn.
        {300, Expect([](int x, int y) { return x == 3 && y == 3 ? Blue : Red; })},
        // The previous frame's area went back to the background colour.
        {400, Expect([](int x, int y) { return x == 0 && y == 3 ? White : Black; })},
    };
    // The second pass starts from the canvas that f4 left behind, and must still give the same
    // four pictures. Only the return value differs, 0 for the wrap to the first frame.
    for (int pass = 0; pass < 2; pass++) {
        for (size_t i = 0; i < std::size(steps); i++) {
            int result = Gif::AdvanceFrame(handle);
            EXPECT_EQ(result, pass > 0 && i == 0 ? 0 : 1) << "pass " << pass << " frame " << i;
            EXPECT_EQ(Gif::GetFrameDelay(handle), steps[i].delay) << "pass " << pass << " frame " << i;
            EXPECT_EQ(Render(handle), steps[i].pixels) << "pass " << pass << " frame " << i;
        }
    }
    Gif::Close(handle);
}

TEST_F(GifAnimationTest, DecodesInterlacedRows)
{
    // Nine rows bring all four interlace passes into play, with rows 0 and 8, then 4, then 2 and
    // 6, then the odd ones. Each row has its own colour, so a misplaced row cannot go unnoticed.
    const Rgb rows[9] = {Red, Green, Blue, White, Black, {10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {255, 255, 0}};
    Bytes gif = Convert({"-size", "4x9", "-depth", "8",
                         Frame("rows", [&](int, int y) { return std::optional(rows[y]); }, 9), "-interlace", "GIF"});
    ASSERT_GT(gif.size(), 11u);
    GifHandle handle = Gif::Open(gif.data(), gif.size(), 1);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(Gif::AdvanceFrame(handle), 1);
    EXPECT_EQ(Render(handle), Expect([&](int, int y) { return rows[y]; }, 9));
    // A single frame repeats.
    EXPECT_EQ(Gif::AdvanceFrame(handle), 0);
    EXPECT_EQ(Render(handle), Expect([&](int, int y) { return rows[y]; }, 9));
    Gif::Close(handle);
}

// Uses hand-written bytes and no fixture, so it also runs where ImageMagick is absent.
TEST(GifAnimationInput, RejectsWhatIsNotAPlausibleGif)
{
    // At 14 bytes this is longer than a GIF header, so its length alone is no reason to refuse it.
    Bytes notGif = {'P', 'N', 'G', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(Gif::Open(notGif.data(), notGif.size(), 1), nullptr);
    EXPECT_EQ(Gif::Open(nullptr, 0, 1), nullptr);
    // A 65535 x 65535 canvas declared by a 20-byte file.
    Bytes huge = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, ';', 0, 0, 0, 0, 0, 0};
    // Three bytes per pixel would need almost 13 GB, so the size must be refused before such a
    // canvas is allocated.
    EXPECT_EQ(Gif::Open(huge.data(), huge.size(), 1), nullptr);
    // A valid header with no frames stays on its background and says so.
    Bytes empty = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, ';'};
    // The 2 x 2 canvas has no colour map and the trailer follows at once. The second advance
    // checks that -1 is a lasting answer, and the handle still has to be closed.
    GifHandle handle = Gif::Open(empty.data(), empty.size(), 1);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(Gif::AdvanceFrame(handle), -1);
    EXPECT_EQ(Gif::AdvanceFrame(handle), -1);
    Gif::Close(handle);
}

} // namespace
} // namespace ostra
