// Atlas images and the oscilloscope panel drawn under a real OpenGL context
// into an off-screen renderer and read back; the pixels are probed. Images
// are saved to <build>/screenshots when a probe fails (always, with
// OSTRA_SAVE_SCREENSHOTS set).
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "support/WindowTestSupport.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "render/CommandList.h"
#include "render/Cursors.h"
#include "render/ImageSource.h"
#include "render/TextureAtlas.h"
#include "render/Theme.h"
#include "render/gl/OffscreenGraphics.h"
#include "render/oscilloscope/OscilloscopeDrawing.h"
#include "render/oscilloscope/OscilloscopeTrace.h"
#include "render/text/Fonts.h"
#include "render/window/OstraStudioWindow.h"

namespace ostra {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Image {
    std::vector<uint8_t> argb; // rows from the top, bytes A, R, G, B

    // Returns all three colour channels and leaves out the alpha byte at i. The coordinates must
    // lie inside the image.
    Color At(int x, int y) const
    {
        const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
        return Color(argb[i + 1], argb[i + 2], argb[i + 3]);
    }
    void Save(const std::string& name) const
    {
        const std::filesystem::path folder = std::filesystem::path(OSTRA_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        std::ofstream file(folder / (name + ".ppm"), std::ios::binary);
        file << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        for (size_t i = 0; i < argb.size(); i += 4)
            file.write(reinterpret_cast<const char*>(&argb[i + 1]), 3);
    }
};

// Each channel is compared on its own, not as a sum. With the default of 12, (243, 12, 12) still
// counts as (255, 0, 0), but (242, 0, 0) does not.
bool Near(Color a, Color b, int tolerance = 12)
{
    return std::abs(a.R() - b.R()) <= tolerance && std::abs(a.G() - b.G()) <= tolerance &&
           std::abs(a.B() - b.B()) <= tolerance;
}

// A 32-bit TGA, rows from the top: the left half red, the right half white.
std::vector<uint8_t> HalfRedHalfWhite(int side)
{
    // The side is written as a single byte for the width and for the height, so it must stay below
    // 256.
    std::vector<uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(side), 0, uint8_t(side), 0, 32, 0x28};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // For a side of 16, columns 0 to 7 are red and 8 to 15 white. The picture differs from
            // left to right, so a turned or mirrored copy can be told from a plain one.
            const bool red = x < side / 2;
            bytes.insert(bytes.end(), {uint8_t(red ? 0 : 255), uint8_t(red ? 0 : 255), 255, 255}); // B, G, R, A
        }
    return bytes;
}

// Offers the same picture at 16 pixels and, under the @2x name, at 32. The colours are alike in
// both, so the probes hold whichever one the atlas is built from.
class ProbeImages final : public ImageSource {
public:
    ProbeImages()
    {
        files["OstraStudio.Resources.Images.Probe.tga"] = HalfRedHalfWhite(16);
        files["OstraStudio.Resources.Images.Probe@2x.tga"] = HalfRedHalfWhite(32);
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
        const auto it = files.find(std::string(name));
        // The span looks into the vector held by the map, so it may not be used after this source
        // is gone.
        return it == files.end() ? std::nullopt : std::optional(std::span<const uint8_t>(it->second));
    }

private:
    std::map<std::string, std::vector<uint8_t>> files;
};

using ostra::testing::NoApplication;

// Opens the window for each test but leaves the off-screen renderer to the test, because the
// scaling differs. A test calls Renderer first and Draw after it, and the images are kept until
// TearDown knows whether a probe failed.
class WindowImagesAndScope : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
        bool initialized = ostra::testing::StartGlfwWaitingForTheDisplay();
        ASSERT_TRUE(initialized);
        window = OstraStudioWindow::CreateWindow(&application);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        if (HasFailure() || std::getenv("OSTRA_SAVE_SCREENSHOTS"))
            for (const auto& [name, image] : saved)
                image.Save(name);
        // The renderer goes before the window, while the window's GL context still exists.
        offscreen.reset();
        window.reset();
    }

    // Replaces the renderer by one with the given scaling, so a reference from an earlier call is
    // no longer valid.
    OffscreenGraphics& Renderer(float scaling)
    {
        dpi = DpiScaling(scaling, scaling);
        offscreen = OffscreenGraphics::Create(dpi, kWidth, kHeight, false);
        // An EXPECT, because the fatal ASSERT macros can only be used in functions that return
        // void.
        EXPECT_TRUE(offscreen->ProgramsReady()) << Log::GetLastMessage(LogSeverity::Error);
        return *offscreen;
    }

    // Needs a renderer made by Renderer beforehand, as the pointer is empty after SetUp.
    const Image& Draw(const std::string& name, const std::function<void(CommandList&)>& record)
    {
        offscreen->BeginDrawFrame(Rectangle(0, 0, kWidth, kHeight), true, Color::Black);
        record(offscreen->DefaultCommandList());
        offscreen->EndDrawFrame();
        Image& image = saved.emplace_back(name, Image{}).second;
        offscreen->GetBitmap(image.argb);
        return image;
    }

    DpiScaling dpi;
    NoApplication application;
    std::unique_ptr<OstraStudioWindow> window;
    std::unique_ptr<OffscreenGraphics> offscreen;
    std::vector<std::pair<std::string, Image>> saved;
};

TEST_F(WindowImagesAndScope, WindowAtlasImagesPlainRotatedAndTintedAtTwoScalings)
{
    const Color red(255, 0, 0), white(255, 255, 255), blue(0, 0, 255), black(0, 0, 0);
    for (const float scaling : {1.0f, 1.5f}) {
        SCOPED_TRACE(scaling);
        OffscreenGraphics& graphics = Renderer(scaling);
        graphics.BuildTextureAtlases(ProbeImages());
        const TextureAtlasRef probe = graphics.GetTextureAtlasRef("Probe");
        ASSERT_TRUE(probe);
        const int side = probe.Width();
        // 16 pixels at scaling 1 and 24 at 1.5. The second size matches neither source image, so
        // the picture has to be resized for it.
        EXPECT_EQ(side, int(16 * scaling));
        // The probes sit at q and 3 * q, the middle of each half, away from the seam where
        // resizing mixes red and white. For a side of 24, q is 6.
        const int q = side / 4; // a quarter in from each edge
        const Image& image = Draw("AtlasImages" + std::to_string(int(scaling * 10)), [&](CommandList& list) {
            list.DrawTextureAtlas(probe, 20, 20);
            list.DrawTextureAtlas(probe, 20, 100, 4.0f);
            float u0, v0, u1, v1;
            probe.GetElementUVs(u0, v0, u1, v1);
            // Draws through the plain texture call with the element's own coordinates in the
            // atlas, since the rotation flag is given there.
            list.DrawTexture(*probe.Atlas(), 200, 20, float(side), float(side), u0, v0, u1, v1,
                             TextureFlagsRotated90);
            list.DrawTextureAtlas(probe, 200, 100, 1.0f, blue);
        });
        EXPECT_TRUE(Near(image.At(20 + q, 20 + q), red));
        EXPECT_TRUE(Near(image.At(20 + 3 * q, 20 + q), white));
        // At four times the size the image is 16 * q wide, so 4 * q and 12 * q are the middles of
        // its halves and 8 * q is half its height.
        EXPECT_TRUE(Near(image.At(20 + 4 * q, 100 + 8 * q), red)) << "scaled by four";
        EXPECT_TRUE(Near(image.At(20 + 12 * q, 100 + 8 * q), white));
        EXPECT_TRUE(Near(image.At(200 + 2 * q, 20 + q), white)) << "turned: the right half on top";
        EXPECT_TRUE(Near(image.At(200 + 2 * q, 20 + 3 * q), red));
        // The tint multiplies each channel. Red has no blue to keep, so it turns black, while
        // white turns into the tint itself.
        EXPECT_TRUE(Near(image.At(200 + q, 100 + q), black)) << "blue tint on red";
        EXPECT_TRUE(Near(image.At(200 + 3 * q, 100 + q), blue)) << "blue tint on white";
        EXPECT_TRUE(Near(image.At(10, 10), black));
    }
}

TEST_F(WindowImagesAndScope, WindowOscilloscopeTraceIsRedAfterAClipAndGreyAQuarterSecondLater)
{
    OffscreenGraphics& graphics = Renderer(1.0f);
    Fonts fonts(graphics);
    const Theme theme(dpi);
    OscilloscopeTrace trace;
    std::vector<float> frame(64);
    int n = 0;
    for (int f = 0; f < 24 * 3; ++f) {
        // n runs on across the frames, so the sine with a period of 100 samples has no jump where
        // one frame of 32 ends. Both channels get the same value.
        for (int i = 0; i < 32; ++i, ++n)
            frame[size_t(2 * i)] = frame[size_t(2 * i + 1)] = 0.4f * float(std::sin(2.0 * M_PI * n / 100.0));
        // Of the 72 frames, the last 24 are marked as clipped, all at time 10.
        trace.AddFrame(frame, f >= 48, 10.0);
    }
    double clipTime = 0.0;
    const std::span<const float> geometry = trace.GetGeometry(clipTime);
    // Later calls compare their own time with this one, so a wrong clip time would make the colour
    // checks meaningless.
    ASSERT_EQ(clipTime, 10.0);

    // The lambda returns by value, so each result is a copy that stays valid when a later Draw
    // adds to the saved images.
    const auto drawPanel = [&](const std::string& name, double now, std::span<const float> points) {
        return Draw(name, [&](CommandList& list) {
            list.PushTranslation(10, 10);
            OscilloscopeDrawing::Draw(list, fonts, theme, dpi, 300, 120, theme.CornerRadius,
                                      {points, clipTime, now, 0.125f});
            list.PopTransform();
        });
    };
    // The colour nearest the target among the panel's pixels.
    const auto closest = [](const Image& image, Color target) {
        // Starts above the largest possible distance, 3 * 255 = 765, so the first pixel replaces
        // it.
        int best = 1 << 30;
        // The panel covers 10 to 310 by 10 to 130. Two pixels on each side are left out so that
        // its border does not count.
        for (int y = 12; y < 128; ++y)
            for (int x = 12; x < 308; ++x) {
                const Color c = image.At(x, y);
                const int d = std::abs(c.R() - target.R()) + std::abs(c.G() - target.G()) +
                              std::abs(c.B() - target.B());
                best = std::min(best, d);
            }
        return best;
    };
    const Color clipRed(240, 96, 96);
    const Image& justClipped = drawPanel("ScopeClipped", 10.0, geometry);
    // The distance is the sum over the three channels, so 12 is stricter here than the same number
    // in Near.
    EXPECT_LE(closest(justClipped, clipRed), 12);
    // The points and the clip time are the same as before. Only the current time differs, so the
    // change of colour comes from the age of the clip.
    const Image& later = drawPanel("ScopeGrey", 10.25, geometry);
    // Even the pixel nearest to red is more than 60 away, so no trace of the clip colour is left.
    EXPECT_GT(closest(later, clipRed), 60);
    EXPECT_LE(closest(later, Theme::LightGreyColor1), 12);
    EXPECT_TRUE(Near(later.At(160, 30), Color(0, 0, 0), 20) || Near(later.At(160, 30), Theme::LightGreyColor1, 40));

    // Without points the panel still draws a line at half its height of 120, and it is grey even
    // though the current time equals the clip time.
    const Image& silent = drawPanel("ScopeSilent", 10.0, {});
    EXPECT_TRUE(Near(silent.At(160, 10 + 60), Theme::LightGreyColor1, 16)) << "the flat middle line";
    EXPECT_TRUE(Near(silent.At(160, 10 + 30), Color(0, 0, 0), 8));
}

TEST_F(WindowImagesAndScope, WindowScalingAndThemeFollowTheDesktopSetting)
{
    const int saved = Settings::DpiScalingDesktop;
    Settings::DpiScalingDesktop = 150;
    // The window from SetUp was made with the old setting, so it is replaced by one created while
    // the setting is 150.
    window.reset();
    window = OstraStudioWindow::CreateWindow(&application);
    // Put back before the assertion, which would leave the test on failure and pass the changed
    // setting on to later tests.
    Settings::DpiScalingDesktop = saved;
    ASSERT_NE(window, nullptr);
    const ControlContext& context = window->ControlContext();
    ASSERT_NE(context.Dpi, nullptr);
    ASSERT_NE(context.Theme, nullptr);
    // The setting is a percentage: 150 becomes a factor of 1.5, for the window and the fonts
    // alike.
    EXPECT_EQ(context.Dpi->Window(), 1.5f);
    EXPECT_EQ(context.Dpi->Font(), 1.5f);
    EXPECT_EQ(context.Theme->ButtonSize, 27);
    EXPECT_EQ(context.Theme->CornerRadius, 6);
}

TEST_F(WindowImagesAndScope, WindowVectorIconsDrawAndTheImageCursorsExist)
{
    // The window created in SetUp is all that has run so far, so the cursors have to come from its
    // start-up.
    EXPECT_NE(Cursors::Default, nullptr);
    EXPECT_NE(Cursors::Move, nullptr);
    EXPECT_NE(Cursors::Eyedrop, nullptr) << "from the cursor images";
    EXPECT_NE(Cursors::Eraser, nullptr);

    Renderer(1.0f);
    const Image& image = Draw("VectorIcons", [&](CommandList& list) {
        // Lays the 16 icons out in a grid of four columns. For k = 13 the name is SsgEnv5, in
        // column 1 and row 3, at (86, 178).
        for (int k = 0; k < 16; ++k) {
            const std::string name = (k < 8 ? "OplWave" : "SsgEnv") + std::to_string(k % 8);
            list.DrawVectorGraphics(name, Color::White, float(10 + k % 4 * 76), float(10 + k / 4 * 56), 16.0f);
        }
    });
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        const int x0 = 10 + k % 4 * 76, y0 = 10 + k / 4 * 56;
        int ink = 0, outside = 0;
        // The icons' box of 4 by 1 becomes 64 by 16 pixels at scale 16. The scan goes 8 pixels
        // beyond it but not as far as the neighbours, which start 76 pixels across and 56 down.
        for (int y = y0 - 8; y < y0 + 24; ++y)
            for (int x = x0 - 8; x < x0 + 72; ++x) {
                const bool lit = image.At(x, y).R() > 100;
                // Two pixels around the box are allowed for the line's width. Light beyond that
                // means a wrong scale or position.
                const bool inside = x >= x0 - 2 && x <= x0 + 66 && y >= y0 - 2 && y <= y0 + 18;
                ink += lit && inside;
                outside += lit && !inside;
            }
        // A line that crosses the full width of 64 pixels lights more than 60, so a missing or
        // much shortened icon fails.
        EXPECT_GT(ink, 60);
        EXPECT_EQ(outside, 0);
    }
}

} // namespace
} // namespace ostra
