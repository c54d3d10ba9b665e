// Text, lines and rounded shapes drawn under a real OpenGL context into an
// off-screen renderer and read back with GetBitmap; the pixels are probed.
// Each image is saved to <build>/screenshots when a probe fails (always,
// with OSTRA_SAVE_SCREENSHOTS set).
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
#include "render/gl/OffscreenGraphics.h"
#include "render/text/Fonts.h"
#include "render/text/Utf8.h"
#include "render/window/OstraStudioWindow.h"

namespace ostra {
namespace {

// The renderer, the pixel indexing and the probes share this size. The probe coordinates are fixed
// numbers, so a smaller image would put some of them outside.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Pixels as GetBitmap gives them: rows from the top, bytes A, R, G, B.
struct Image {
    std::vector<uint8_t> argb;

    // Reads the green byte as the brightness, which is enough for shapes drawn in white or grey.
    // Pixel (1, 0) starts at byte 4, so its value is byte 6. Coordinates are not checked against
    // the image.
    int Grey(int x, int y) const { return argb[(size_t(y) * kWidth + size_t(x)) * 4 + 2]; }
    // The threshold of 40 keeps the faintest anti-aliased fringe from counting as ink.
    bool Ink(int x, int y) const { return Grey(x, y) > 40; }

    void Save(const std::string& name) const
    {
        const std::filesystem::path folder = std::filesystem::path(OSTRA_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        std::ofstream file(folder / (name + ".ppm"), std::ios::binary);
        // A binary PPM: a text header, then three bytes per pixel. The loop below starts at i + 1
        // to leave out the alpha byte, which the format has no place for.
        file << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        for (size_t i = 0; i < argb.size(); i += 4)
            file.write(reinterpret_cast<const char*>(&argb[i + 1]), 3);
    }
};

using ostra::testing::NoApplication;

// Owns the window, the off-screen renderer and its fonts for one test. They are built in that
// order, as the renderer's GL objects need a current context and the fonts are made from the
// renderer, and they are released in reverse. The drawn images are kept until the end, since only
// then is it known whether a probe failed.
class WindowDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here leaves out the test body, but TearDown still runs. It copes because
        // resetting an empty pointer does nothing and no image has been saved.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
        bool initialized = ostra::testing::StartGlfwWaitingForTheDisplay();
        ASSERT_TRUE(initialized);
        window = OstraStudioWindow::CreateWindow(&application);
        ASSERT_NE(window, nullptr);
        offscreen = OffscreenGraphics::Create(dpi, kWidth, kHeight, false);
        // Stops here when the shader programs did not build and puts the last logged error in the
        // message, instead of letting every pixel probe fail without a reason.
        ASSERT_TRUE(offscreen->ProgramsReady()) << Log::GetLastMessage(LogSeverity::Error);
        fonts = std::make_unique<Fonts>(*offscreen);
    }
    void TearDown() override
    {
        if (HasFailure() || std::getenv("OSTRA_SAVE_SCREENSHOTS"))
            for (const auto& [name, image] : saved)
                image.Save(name);
        fonts.reset();
        offscreen.reset();
        window.reset();
    }

    const Image& Draw(const std::string& name, const std::function<void(CommandList&)>& record)
    {
        // Every frame starts from black, so a pixel that nothing drew on reads as 0, which the
        // probes count on.
        offscreen->BeginDrawFrame(Rectangle(0, 0, kWidth, kHeight), true, Color::Black);
        record(offscreen->DefaultCommandList());
        offscreen->EndDrawFrame();
        // The image is stored under its name first and then filled in place, so TearDown can write
        // it out if a probe fails later.
        Image& image = saved.emplace_back(name, Image{}).second;
        offscreen->GetBitmap(image.argb);
        return image;
    }

    // Ink columns within rows y0..y1 of the image.
    static std::pair<int, int> InkColumns(const Image& image, int x0, int x1, int y0, int y1)
    {
        // The pair stays (-1, -1) when no column has ink, so callers test first for being at least
        // 0.
        int first = -1, last = -1;
        // Columns are clamped to the image, so a cell that starts or ends outside it can be
        // passed. Rows are not clamped, so y0 and y1 must lie within the image.
        for (int x = std::max(x0, 0); x < std::min(x1, kWidth); x++)
            for (int y = y0; y < y1; y++)
                if (image.Ink(x, y)) {
                    if (first < 0)
                        first = x;
                    last = x;
                    // One lit pixel settles the column, so the rest of its rows can be left out.
                    // Columns go from left to right, so the last one stored is the rightmost.
                    break;
                }
        return {first, last};
    }

    DpiScaling dpi;
    NoApplication application;
    std::unique_ptr<OstraStudioWindow> window;
    std::unique_ptr<OffscreenGraphics> offscreen;
    std::unique_ptr<Fonts> fonts;
    std::vector<std::pair<std::string, Image>> saved;
};

TEST_F(WindowDrawing, WindowTextInkLiesWithinItsMeasuredWidth)
{
    const std::string lines[] = {"Hello, World 0123", "Привет, мир", "Ωμέγα ÆØÅ"};
    const RenderFontStyle styles[] = {RenderFontStyle::Small, RenderFontStyle::Medium, RenderFontStyle::Large,
                                      RenderFontStyle::Huge};
    struct Drawn {
        const Font* font;
        std::string text;
        int x, y;
    };
    // The layout is worked out before drawing, so that the recording and the measuring loop use
    // the same fonts and positions.
    std::vector<Drawn> drawn;
    int y = 4;
    for (RenderFontStyle style : styles) {
        for (const std::string& text : lines) {
            const Font* font = fonts->Get(style);
            // Only lines that fit in full are kept, as InkColumns reads every row of a line. The
            // break leaves just the inner loop, so the next style is still tried at the same y.
            if (y + font->LineHeight() > kHeight)
                break;
            drawn.push_back({font, text, 10, y});
            y += font->LineHeight();
        }
    }
    const Image& image = Draw("TextWithinMeasuredWidth", [&](CommandList& list) {
        for (const Drawn& d : drawn)
            list.DrawText(d.text, d.font, float(d.x), float(d.y), Color::White);
    });
    for (const Drawn& d : drawn) {
        SCOPED_TRACE(d.text + " at " + std::to_string(d.font->Size()));
        const auto [first, last] = InkColumns(image, 0, kWidth, d.y, d.y + d.font->LineHeight());
        const int measured = d.font->MeasureString(d.text);
        // Without ink both values are -1, and the upper limit below would then hold for no good
        // reason.
        ASSERT_GE(first, 0);
        EXPECT_GE(first, d.x);
        EXPECT_LT(last, d.x + measured + 1);
        // The lower limit catches text that is cut short or measured far too wide. For a measured
        // width of 100 at x = 10, the last ink column must lie from 86 to 110.
        EXPECT_GT(last, d.x + measured * 3 / 4);
    }
}

TEST_F(WindowDrawing, WindowEveryScriptPutsInkInEveryGlyphCell)
{
    const std::string lines[] = {"Ostra", "Кириллица", "中文汉字", "ひらがなカタカナ", "한국어 글자"};
    for (const Font* font : {fonts->FontSmall, fonts->FontMediumBold, fonts->FontLarge, fonts->FontHuge}) {
        SCOPED_TRACE(font->Size());
        const int step = font->LineHeight() + 4;
        // The font size is part of the name, so the four images do not overwrite each other when
        // saved.
        const Image& image = Draw("ScriptsInkInEveryCell" + std::to_string(font->Size()), [&](CommandList& list) {
            for (size_t i = 0; i < std::size(lines); i++)
                list.DrawText(lines[i], font, 10, float(10 + step * int(i)), Color::White);
        });
        for (size_t i = 0; i < std::size(lines); i++) {
            std::u32string chars;
            Utf8::Decode(lines[i], chars);
            int pen = 10;
            const int top = 10 + step * int(i);
            for (size_t k = 0; k < chars.size(); k++) {
                // Follows the pen through the line one character at a time. The following
                // character is passed as well, or 0 after the last one, because the advance is
                // asked for a pair.
                const int advance = font->Advance(chars[k], k + 1 < chars.size() ? chars[k + 1] : 0, false);
                // A space moves the pen but has no ink to look for.
                if (chars[k] != U' ') {
                    const auto [first, last] = InkColumns(image, pen, pen + advance, top, top + font->LineHeight());
                    // A cell without any ink means that the character was left out or drawn
                    // elsewhere, which a check on the whole line would not notice.
                    EXPECT_GE(first, 0) << lines[i] << " character " << k;
                }
                pen += advance;
            }
        }
    }
}

TEST_F(WindowDrawing, WindowPrivateUseCharacterDrawsTheQuestionMark)
{
    const Image& image = Draw("PrivateUseAsQuestionMark", [&](CommandList& list) {
        list.DrawText("\xEE\x80\x80", fonts->FontHuge, 20, 20, Color::White);
        list.DrawText("?", fonts->FontHuge, 120, 20, Color::White);
    });
    int inked = 0;
    for (int y = 20; y < 60; y++)
        for (int x = 0; x < 40; x++) {
            // The two characters are drawn exactly 100 pixels apart at whole positions, so their
            // pixels must be equal and no tolerance is needed.
            EXPECT_EQ(image.Grey(20 + x, y), image.Grey(120 + x, y)) << x << "," << y;
            inked += image.Ink(20 + x, y);
        }
    // Two empty areas would match as well, so some ink is required.
    EXPECT_GT(inked, 20);
}

TEST_F(WindowDrawing, WindowRoundedCornerIsAntiAliasedAndItsEdgeHard)
{
    const Image& image = Draw("RoundedCornerAndEdge", [&](CommandList& list) {
        list.FillRoundedRectangle(40, 40, 200, 140, 16, Color::White, RoundedRectangleSides::AllSides, true);
    });
    // Along the corner's diagonal the fill fades through intermediate values.
    int intermediate = 0;
    // With a radius of 16 the arc crosses the diagonal about 16 * (1 - 0.707) = 4.7 pixels in,
    // close to (44, 44). The loop covers the whole corner, so the exact pixel does not matter.
    for (int d = 40; d < 56; d++)
        intermediate += image.Grey(d, d) > 10 && image.Grey(d, d) < 245;
    EXPECT_GE(intermediate, 1);
    // The tip of the square corner lies outside the arc and stays black, while (60, 60) is past
    // the rounding and must be full white.
    EXPECT_EQ(image.Grey(40, 40), 0);
    EXPECT_EQ(image.Grey(60, 60), 255);
    // The straight top edge: full inside, nothing above.
    EXPECT_EQ(image.Grey(120, 40), 255);
    // The edge at y = 40 falls between two pixel rows: row 40 is full and row 39 is untouched. A
    // blurred edge would leave a grey value in one of them. The left edge is checked in the same
    // way.
    EXPECT_EQ(image.Grey(120, 39), 0);
    EXPECT_EQ(image.Grey(40, 90), 255);
    EXPECT_EQ(image.Grey(39, 90), 0);
}

TEST_F(WindowDrawing, WindowSmoothLineFadesOverItsLastPixelEachSide)
{
    const Image& image = Draw("SmoothLineFade", [&](CommandList& list) {
        list.DrawLine(20, 100, 300, 100, Color::White, 4, true);
        list.DrawLine(20, 150, 300, 150, Color::White, 4);
    });
    // Column profile across the smooth line: a solid core, a soft pixel on
    // each side, then nothing.
    std::vector<int> profile;
    // A width of 4 around y = 100 covers about 98 to 102. Rows 94 to 106 leave room on both sides
    // for the soft pixels and for the black that must follow them.
    for (int y = 94; y < 107; y++)
        profile.push_back(image.Grey(160, y));
    const int peak = *std::max_element(profile.begin(), profile.end());
    EXPECT_GE(peak, 250);
    const int soft = int(std::count_if(profile.begin(), profile.end(), [](int g) { return g > 10 && g < 245; }));
    // At least one soft pixel is expected on each side of the core, hence two.
    EXPECT_GE(soft, 2);
    EXPECT_EQ(profile.front(), 0);
    EXPECT_EQ(profile.back(), 0);
    // The plain thick line is hard: no intermediate values.
    for (int y = 144; y < 157; y++) {
        const int g = image.Grey(160, y);
        EXPECT_TRUE(g == 0 || g == 255) << y << ": " << g;
    }
}

TEST_F(WindowDrawing, WindowShapesAndGradients)
{
    const Image& image = Draw("ShapesAndGradients", [&](CommandList& list) {
        list.FillRectangleGradient(10, 10, 110, 40, Color::Black, Color::White, false, 100);
        list.FillAndDrawRoundedRectangle(130, 10, 230, 60, 8, Color(60, 60, 60), Color::White);
        list.FillCircle(270, 35, 20, Color::White, true);
        list.DrawCircle(270, 100, 20, 2, Color::White);
        // Points are given flat as x, y pairs: five for this curve and four for the polygon below.
        const float curve[] = {10, 200, 60, 160, 110, 190, 160, 150, 210, 210};
        list.DrawNiceSmoothLine(curve, Color::White, 3, true, true, true);
        list.DrawLine(220, 150, 310, 150, Color::White, 1, false, true);
        const float poly[] = {230, 170, 300, 180, 280, 230, 240, 220};
        list.FillGeometry(poly, Color(200, 200, 200), true);
    });
    // The gradient rises from left to right.
    EXPECT_LT(image.Grey(15, 25), image.Grey(60, 25));
    EXPECT_LT(image.Grey(60, 25), image.Grey(105, 25));
    EXPECT_EQ(image.Grey(270, 35), 255);
    // The centre of the circle must stay black. The next probe is 20 pixels to its left, which is
    // the radius, so it hits the stroke.
    EXPECT_EQ(image.Grey(270, 100), 0);      // the ring's hole
    EXPECT_GT(image.Grey(250, 100), 100);    // the ring
    EXPECT_EQ(image.Grey(180, 35), 60);      // the rounded fill
    EXPECT_EQ(image.Grey(180, 10), 255);     // its outline
    EXPECT_GT(image.Grey(265, 200), 150);    // the polygon
    // The dashed line alternates.
    int changes = 0;
    // Counts the switches between ink and black along the dashed row. A solid line gives 0 and
    // each full dash gives two, so more than 10 needs over five dashes. The range stays inside the
    // line, which runs from 220 to 310.
    for (int x = 222; x < 300; x++)
        changes += image.Ink(x, 150) != image.Ink(x + 1, 150);
    EXPECT_GT(changes, 10);
}

TEST_F(WindowDrawing, WindowOffscreenBitmapMatchesTheWindowScreenshot)
{
    // Takes the common base class, so exactly the same calls go to both renderers. Each is given
    // its own fonts, as fonts are made for one renderer.
    const auto record = [&](GraphicsBase& g, Fonts& f) {
        CommandList& list = g.DefaultCommandList();
        list.FillRoundedRectangle(20, 20, 150, 90, 10, Color(200, 80, 40), RoundedRectangleSides::AllSides, true);
        list.DrawText("Same frame", f.FontLarge, 30, 40, Color::White);
        list.DrawLine(10, 120, 300, 130, Color(40, 200, 90), 3, true);
    };
    const Image& image = Draw("OffscreenFrame", [&](CommandList&) { record(*offscreen, *fonts); });

    Graphics& g = *window->Graphics();
    g.BeginDrawFrame(Rectangle(0, 0, kWidth, kHeight), true, Color::Black);
    record(g, *window->Fonts());
    g.EndDrawFrame();
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    GL::ReadBuffer(GL_BACK);
    // Alignment 1 rules out padding between rows, which the indexing below relies on.
    GL::PixelStorei(GL_PACK_ALIGNMENT, 1);
    GL::ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Image screen;
    screen.argb.resize(rgba.size());
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++) {
            // OpenGL gives rows from the bottom and Image wants them from the top, so y = 0 reads
            // row 239.
            const uint8_t* p = &rgba[(size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4];
            uint8_t* q = &screen.argb[(size_t(y) * kWidth + size_t(x)) * 4];
            // Reorders R, G, B, A into the A, R, G, B order that GetBitmap gives, so that the two
            // buffers can be compared byte by byte.
            q[0] = p[3], q[1] = p[0], q[2] = p[1], q[3] = p[2];
        }
    saved.emplace_back("OffscreenFrameWindow", screen);
    int differing = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        for (int c = 1; c < 4; c++)
            differing += std::abs(int(image.argb[i + size_t(c)]) - int(screen.argb[i + size_t(c)])) > 2;
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace ostra
