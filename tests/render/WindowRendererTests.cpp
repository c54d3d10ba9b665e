// The renderer under a real OpenGL context: frames are drawn into the
// window's back buffer and read back, and the pixels are probed. Each frame
// is saved to <build>/screenshots when a probe fails (always, with
// OSTRA_SAVE_SCREENSHOTS set).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "support/WindowTestSupport.h"
#include "platform/log/Log.h"
#include "render/CommandList.h"
#include "render/gl/GL.h"
#include "render/gl/Graphics.h"
#include "render/window/OstraStudioWindow.h"
#include "tests/render/RecordingFrame.h"

namespace ostra {
namespace {

using testing::AddQuad;

// Screenshot's index arithmetic, the frame rectangle and the read-back in Draw share these two
// sizes, and the probes below are written for them. Changing one means checking the probe
// coordinates again.
constexpr int kWidth = 200;
constexpr int kHeight = 160;

// The frame as read back, rows from the top.
struct Screenshot {
    // Four bytes per pixel, red first, with the bottom row first as glReadPixels delivers it. At
    // turns the rows over. Stays empty until Draw has run, which TearDown relies on.
    std::vector<uint8_t> rgba;

    // Takes coordinates from the top left and has no range check, so x must stay within 0..199 and
    // y within 0..159. At(5, 5) reads row 160 - 1 - 5 = 154 from the bottom: (154 * 200 + 5) * 4 =
    // byte 123220.
    Color At(int x, int y) const
    {
        const size_t i = (size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4;
        return Color(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
    }
    // Reads green alone, which stands for the whole pixel where the three channels are expected to
    // be equal.
    int Grey(int x, int y) const { return At(x, y).G(); }

    // Writes a binary PPM, which needs no image library. Going through At puts the top row first,
    // as the format wants, and alpha is dropped because PPM has no place for it.
    void Save(const std::string& name) const
    {
        const std::filesystem::path folder = std::filesystem::path(OSTRA_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        std::ofstream file(folder / (name + ".ppm"), std::ios::binary);
        file << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        for (int y = 0; y < kHeight; y++) {
            for (int x = 0; x < kWidth; x++) {
                const Color c = At(x, y);
                // No terminating zero here, so the write below must be given the length.
                const char pixel[] = {char(c.R()), char(c.G()), char(c.B())};
                file.write(pixel, 3);
            }
        }
    }
};

using ostra::testing::NoApplication;

// Gives each test its own window and keeps the last frame drawn in it. The order is Open, then one
// or more Draw calls, then probes on the shot. TearDown also runs after a skipped or failed SetUp,
// so it has to cope with no window and an empty shot.
class WindowRenderer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
        bool initialized = ostra::testing::StartGlfwWaitingForTheDisplay();
        ASSERT_TRUE(initialized);
        // Tests end by expecting the last error to be empty, so messages left by an earlier test
        // must go first.
        Log::ClearLastMessages();
    }
    void TearDown() override
    {
        // An empty shot means that no frame was read back, and there would be no pixels for Save
        // to index.
        if ((HasFailure() || std::getenv("OSTRA_SAVE_SCREENSHOTS")) && !shot.rgba.empty())
            shot.Save(::testing::UnitTest::GetInstance()->current_test_info()->name());
        window.reset();
    }

    // Checking the programs here reports a shader failure with its log text instead of as a row of
    // wrong pixels.
    void Open(std::span<const int> minorVersions = OstraStudioWindow::kContextMinorVersions)
    {
        window = OstraStudioWindow::CreateWindow(&application, minorVersions);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->Graphics()->ProgramsReady()) << Log::GetLastMessage(LogSeverity::Error);
    }

    // The Graphics is reached through the window, so the reference may be used only between Open
    // and the reset of that window.
    Graphics& G() { return *window->Graphics(); }

    // One frame over black, read back from the window's back buffer.
    const Screenshot& Draw(const std::function<void(Graphics&)>& record, Color clear = Color::Black)
    {
        // The order matters: begin the frame, let the test record its quads, end the frame, and
        // only then read pixels.
        G().BeginDrawFrame(Rectangle(0, 0, kWidth, kHeight), true, clear);
        record(G());
        G().EndDrawFrame();
        // Sizes the buffer to 200 * 160 * 4 = 128000 bytes before glReadPixels writes through the
        // raw pointer, which cannot grow it.
        shot.rgba.assign(size_t(kWidth) * kHeight * 4, 0);
        GL::ReadBuffer(GL_BACK);
        // Rows must follow each other without padding, since At computes its index from the width
        // alone.
        GL::PixelStorei(GL_PACK_ALIGNMENT, 1);
        GL::ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, shot.rgba.data());
        // The reference is to the fixture's one shot, so the next Draw overwrites it. A test that
        // compares two frames has to copy the bytes of the first.
        return shot;
    }

    // Declared before the window, which is created with a pointer to it, and therefore destroyed
    // after it.
    NoApplication application;
    std::unique_ptr<OstraStudioWindow> window;
    Screenshot shot;
};

// A text record of one quad whose glyph texture covers half of every pixel.
TextDrawData HalfCoverageText(GraphicsBase& g, int glyphTexture, float x, float y, float w, float h)
{
    TextDrawData text;
    // Must come before the copies, which write through begin() and make no room of their own.
    text.Acquire(g);
    // Corners run top left, top right, bottom right, bottom left, and the texture coordinates
    // follow the same order. With x 100, y 10 and 60 by 60 they are (100,10), (160,10), (160,70),
    // (100,70).
    const float corners[] = {x, y, x + w, y, x + w, y + h, x, y + h};
    const float uvs[] = {0, 0, 1, 0, 1, 1, 0, 1};
    std::copy(std::begin(corners), std::end(corners), text.vtxArray.begin());
    std::copy(std::begin(uvs), std::end(uvs), text.texArray.begin());
    std::fill_n(text.colArray.begin(), 4, Color::White);
    std::fill_n(text.depArray.begin(), 4, uint8_t(0));
    // These two count floats, two for each of the four corners, while colours and depths count one
    // entry per corner.
    text.vtxArraySize = 8;
    text.texArraySize = 8;
    text.colArraySize = text.depArraySize = 4;
    text.drawCalls.push_back(DrawData{glyphTexture, 0, 6});
    return text;
}

// Alpha 128 is 128/255, about 0.502. White blended over black at that weight in linear light is
// stored as about 188 in sRGB, while blending the stored values gives 128. The two probes
// therefore tell the two kinds of blending apart.
TEST_F(WindowRenderer, WindowBlendsShapesInLinearLightAndTextAsStored)
{
    Open();
    const int glyph = G().CreateTexture(8, 8, TextureFormat::R, false);
    const std::vector<uint8_t> coverage(64, 128);
    G().UpdateTexture(glyph, 0, 0, 8, 8, coverage);
    const Screenshot& s = Draw([&](Graphics& g) {
        AddQuad(g.DefaultCommandList(), 10, 10, 60, 60, Color(255, 255, 255, 128));
        g.DefaultCommandList().QueueTextDrawData(HalfCoverageText(g, glyph, 100, 10, 60, 60));
        // Recorded after the text, drawn before it: shapes go first.
        AddQuad(g.DefaultCommandList(), 130, 40, 60, 60, Color(0, 0, 255));
    });
    EXPECT_NEAR(s.Grey(40, 40), 188, 2) << s.At(40, 40).ToString(); // 50 % of linear white
    EXPECT_NEAR(s.Grey(110, 20), 128, 2) << s.At(110, 20).ToString(); // 50 % of stored white
    // This pixel lies in both the text (x 100..159, y 10..69) and the blue square (x 130..189, y
    // 40..99). The square has no red, so red near 128 can only come from text drawn on top of it.
    EXPECT_NEAR(s.At(145, 55).R(), 128, 2) << s.At(145, 55).ToString(); // text over the blue square
    EXPECT_EQ(s.At(185, 95), Color(0, 0, 255));
    EXPECT_EQ(s.At(5, 5), Color::Black);
    G().DeleteTexture(glyph);
    EXPECT_EQ(Log::GetLastMessage(LogSeverity::Error), "");
}

TEST_F(WindowRenderer, WindowRoundedRegionCutsItsCornersAndClipsBelowTheOverlay)
{
    Open();
    const Screenshot& s = Draw([](Graphics& g) {
        // Covers x 20..119 and y 20..99, with corner arcs that end 12 pixels in. The arc of the
        // top left corner is centred on (32,32). The centre of pixel (22,22) is about 13.4 away
        // from it, so the pixel is cut, while (32,20) is where the straight edge starts.
        g.PushClipRegion(20, 20, 100, 80, 1.0f, 12);
        AddQuad(g.DefaultCommandList(), 0, 0, kWidth, kHeight);
        // A plain child cut by the corner is clipped per pixel too.
        g.PushClipRegion(18, 70, 30, 40);
        // The child reaches over x 18..47 and y 70..109, but the parent leaves it x 20..47 and y
        // 70..99 minus the corner. Hence (30,80) is red, while (20,99) and (30,105) stay black
        // although they are inside the child's own rectangle.
        AddQuad(g.ForegroundCommandList(), 0, 0, kWidth, kHeight, Color(255, 0, 0));
        g.PopClipRegion();
        g.PopClipRegion();
        AddQuad(g.OverlayCommandList(), 150, 0, 40, 40, Color(0, 255, 0)); // never clipped
    });
    EXPECT_EQ(s.At(70, 60), Color::White);  // centre
    EXPECT_EQ(s.At(20, 20), Color::Black);  // the rounded-off corner
    EXPECT_EQ(s.At(22, 22), Color::Black);
    EXPECT_EQ(s.At(32, 20), Color::White);  // top edge past the corner
    EXPECT_EQ(s.At(119, 60), Color::White); // last column inside
    EXPECT_EQ(s.At(120, 60), Color::Black); // right edge excluded
    EXPECT_EQ(s.At(10, 60), Color::Black);  // outside the region
    EXPECT_EQ(s.At(30, 80), Color(255, 0, 0));
    EXPECT_EQ(s.At(20, 99), Color::Black); // the child inside the parent's bottom-left corner
    EXPECT_EQ(s.At(30, 105), Color::Black); // below the parent
    EXPECT_EQ(s.At(170, 20), Color(0, 255, 0));
}

TEST_F(WindowRenderer, WindowDitheredRegionShowsTheBlendWithoutCheckerboard)
{
    Open();
    const Screenshot& s = Draw([](Graphics& g) {
        g.PushClipRegion(40, 40, 80, 60, 0.5f);
        AddQuad(g.DefaultCommandList(), 0, 0, kWidth, kHeight);
        g.PopClipRegion();
    });
    // The scan stays five pixels inside the region, so the neighbours at x + 1 and y + 1 are
    // inside too. A checkerboard of black and white could average to the right grey, but would
    // show up here as lowest 0, highest 255 and a step of 255.
    int lowest = 255, highest = 0, largestStep = 0;
    for (int y = 45; y < 95; y++) {
        for (int x = 45; x < 115; x++) {
            lowest = std::min(lowest, s.Grey(x, y));
            highest = std::max(highest, s.Grey(x, y));
            largestStep = std::max({largestStep, std::abs(s.Grey(x, y) - s.Grey(x + 1, y)),
                                    std::abs(s.Grey(x, y) - s.Grey(x, y + 1))});
        }
    }
    EXPECT_NEAR(s.Grey(80, 70), 188, 3);
    EXPECT_GE(lowest, 185);
    EXPECT_LE(highest, 191);
    // Tighter than the range above, which alone would let neighbours alternate between 185 and
    // 191.
    EXPECT_LE(largestStep, 3);
    EXPECT_EQ(s.At(20, 20), Color::Black);
}

TEST_F(WindowRenderer, WindowShadowOfAHigherLayerDarkensTheLowerOnesButNotTheOverlay)
{
    Open();
    const Screenshot& s = Draw([](Graphics& g) {
        g.PushClipRegion(0, 0, 100, kHeight);
        AddQuad(g.DefaultCommandList(), 0, 0, kWidth, kHeight);
        g.PopClipRegion();
        // The final argument puts the right half on layer 1; the left half stays on layer 0.
        g.PushClipRegion(100, 0, 100, kHeight, 1.0f, 0, RoundedClipRegionOption::None, Color(),
                         RoundedRectangleSides::AllSides, 1);
        AddQuad(g.DefaultCommandList(), 0, 0, kWidth, kHeight);
        g.PopClipRegion();
        AddQuad(g.OverlayCommandList(), 40, 100, 20, 20);
        // Set after the quads were recorded and still expected to act on them. Half strength over
        // white leaves half the linear light, stored as about 188.
        g.SetLayerShadow(1, 0.5f);
    });
    EXPECT_NEAR(s.Grey(20, 20), 188, 2) << s.At(20, 20).ToString(); // layer 0 under the shadow
    EXPECT_EQ(s.At(150, 20), Color::White);                          // the shadow's own layer
    EXPECT_EQ(s.At(50, 110), Color::White);                          // the overlay
}

TEST_F(WindowRenderer, WindowBlurSoftensEdgesBelowAndLeavesTheOverlaySharp)
{
    Open();
    const Screenshot& s = Draw([](Graphics& g) {
        g.PushClipRegion(0, 0, kWidth, kHeight);
        // White ends at x 100, which gives the blur a vertical edge to soften.
        AddQuad(g.DefaultCommandList(), 0, 0, 100, kHeight);
        g.PopClipRegion();
        AddQuad(g.OverlayCommandList(), 150, 100, 30, 30);
        g.SetLayerBlur(1, 1.0f);
    });
    const int blur = int(G().BlurSize());
    ASSERT_EQ(blur, 6);
    std::vector<int> row;
    // Samples x 92 to 108, two pixels past the blur size on both sides of the edge. The ends must
    // be untouched white and black, and the values between may never rise from left to right.
    for (int x = 100 - blur - 2; x <= 100 + blur + 2; x++)
        row.push_back(s.Grey(x, 50));
    for (size_t i = 1; i < row.size(); i++)
        EXPECT_LE(row[i], row[i - 1]) << "at x " << 100 - blur - 2 + int(i);
    EXPECT_EQ(row.front(), 255);
    EXPECT_EQ(row.back(), 0);
    EXPECT_GT(s.Grey(99, 50), 140); // soft, not a step
    EXPECT_LT(s.Grey(99, 50), 250);
    EXPECT_GT(s.Grey(101, 50), 10);
    // The overlay square starts at x 150 over black, so a sharp edge means a full step from 0 to
    // 255 between two neighbouring pixels.
    EXPECT_EQ(s.Grey(149, 110), 0);
    EXPECT_EQ(s.Grey(150, 110), 255);
}

TEST_F(WindowRenderer, WindowAllProgramsLinkOnCoreAndOnTheOldestFallback)
{
    Open();
    // Accepts 3.3 and up: 3.3 passes on its minor number, 4.0 on its major one.
    EXPECT_EQ(G().ShaderTarget().minor >= 3 || G().ShaderTarget().major > 3, true);
    // Open creates the new window before its assignment drops the old one, so without this reset
    // both would exist at once.
    window.reset();
    const int onlyThreeZero[] = {0};
    Open(onlyThreeZero);
    for (int minor : {0, 1, 2}) {
        SCOPED_TRACE(minor);
        // Builds the programs again in the same context for versions 3.0, 3.1 and 3.2, whose
        // shading languages are GLSL 1.30, 1.40 and 1.50.
        G().InitializeShaders(GlslTarget{3, minor, false, G().IsIntel(), true});
        EXPECT_TRUE(G().ProgramsReady()) << Log::GetLastMessage(LogSeverity::Error);
    }
    const Screenshot& s = Draw([](Graphics& g) {
        g.PushClipRegion(10, 10, 50, 50, 0.5f, 8);
        AddQuad(g.DefaultCommandList(), 0, 0, kWidth, kHeight);
        g.PopClipRegion();
    });
    EXPECT_NEAR(s.Grey(35, 35), 188, 3); // GLSL 1.30 draws the same
    EXPECT_EQ(Log::GetLastMessage(LogSeverity::Error), "");
}

TEST_F(WindowRenderer, WindowIntelClearPathGivesTheSameFrame)
{
    Open();
    // Captures nothing, so both frames record the same thing. It mixes a translucent colour, a
    // half opaque rounded region and a shadow over a clear colour that is not black.
    const auto scene = [](Graphics& g) {
        g.PushClipRegion(30, 30, 100, 80, 0.5f, 10);
        AddQuad(g.DefaultCommandList(), 20, 20, 60, 60, Color(255, 128, 0, 200));
        g.PopClipRegion();
        g.SetLayerShadow(1, 0.25f);
    };
    const Color clear(22, 24, 31);
    G().SetIntel(false);
    // Has to be a copy, because the second Draw writes into the same shot.
    const std::vector<uint8_t> plain = Draw(scene, clear).rgba;
    G().SetIntel(true);
    const std::vector<uint8_t> intel = Draw(scene, clear).rgba;
    EXPECT_TRUE(plain == intel);
    EXPECT_EQ(shot.At(5, 5), clear);
}

} // namespace
} // namespace ostra
