/*
 * Builds small animated GIFs in memory with giflib and checks which frame the image box shows as
 * time passes. Loading makes frames pending in the background, ticks advance the clock of the box,
 * and a render picks the frame that is due. A test therefore loads, waits until enough frames are
 * pending, ticks and renders, in that order. Reloading with other sizes and loading invalid bytes
 * are covered too.
 */
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <chrono>
#include <thread>

#include "controls/images/GifImageBox.h"
#include "support/FakeWindow.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

// Write callback for giflib, which takes a return value other than the requested length as a
// failed write. UserData is the vector handed to EGifOpen.
int AppendBytes(GifFileType* file, const GifByteType* data, int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(file->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// A looping GIF of `count` frames of one colour each, `delayCs` hundredths
// of a second apiece, written with giflib.
std::vector<uint8_t> WriteGif(int width, int height, int count, int delayCs)
{
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, AppendBytes, &error);
    EXPECT_NE(file, nullptr);
    GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    // The extensions below need the 89a format, and the screen descriptor call writes the file
    // header, so the version is set first.
    EGifSetGifVersion(file, true);
    EGifPutScreenDesc(file, width, height, 2, 0, map);
    // The first byte identifies the loop block. The other two are the repeat count, low byte
    // first, where 0 means repeat without end.
    unsigned char loop[3] = {1, 0, 0};
    EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(file, 11, "NETSCAPE2.0");
    EGifPutExtensionBlock(file, 3, loop);
    EGifPutExtensionTrailer(file);
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (int f = 0; f < count; f++) {
        GraphicsControlBlock gcb{};
        gcb.DelayTime = delayCs;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const size_t len = EGifGCBToExtension(&gcb, ext);
        // A graphics control block applies to the image that follows it, so it is written before
        // each image descriptor.
        EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, int(len), ext);
        EGifPutImageDesc(file, 0, 0, width, height, false, nullptr);
        // The colour index wraps after four frames, so frame 4 has the colour of frame 0.
        std::fill(row.begin(), row.end(), GifPixelType(f % 4));
        for (int y = 0; y < height; y++)
            EGifPutLine(file, row.data(), width);
    }
    EGifCloseFile(file, &error);
    // giflib keeps its own copy of the colour map, so this one is still ours to free.
    GifFreeMapObject(map);
    return out;
}

struct GifFixture {
    FakeWindow window;
    TestRoot root{window};
    GifImageBox box{window.Ctx()};

    GifFixture()
    {
        box.Move(0, 0, 64, 48);
        root.AddControl(&box);
    }
    // Polls up to 2000 times with a pause of a millisecond, so a decoder that stalls fails the
    // test instead of hanging it. A failed assertion leaves this helper only; the calling test
    // goes on.
    void WaitForPending(int count)
    {
        for (int i = 0; i < 2000 && box.PendingFrameCount() < count; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GE(box.PendingFrameCount(), count);
    }
    void Render() { window.RenderFrame(); }
    void TickFor(float seconds)
    {
        // Adding a half rounds to the nearest tick, so a product slightly under a whole number
        // does not lose one: 0.05 s gives 5 ticks.
        const int ticks = int(seconds * 100.0f + 0.5f);
        for (int i = 0; i < ticks; i++)
            box.Tick(0.01f);
    }
};

TEST(GifImageBox, FramesShowAtTheSumOfTheDelaysBeforeThem)
{
    GifFixture f;
    ASSERT_TRUE(f.box.LoadGifFromBytes(WriteGif(16, 8, 3, 10)));
    EXPECT_EQ(f.box.CanvasSize(), Point(16, 8));
    f.WaitForPending(3);
    f.Render();
    EXPECT_EQ(f.box.ShownFrameTime(), 0.0f);
    EXPECT_EQ(f.box.DisplayTime(), 0.0f);
    f.TickFor(0.05f);
    f.Render();
    EXPECT_EQ(f.box.ShownFrameTime(), 0.0f);
    // This brings the clock to 0.11 s, just past the second frame's time, so small float errors in
    // the summed ticks cannot matter.
    f.TickFor(0.06f);
    f.WaitForPending(2);
    f.Render();
    EXPECT_FLOAT_EQ(f.box.ShownFrameTime(), 0.1f);
    f.TickFor(0.1f);
    f.WaitForPending(2);
    f.Render();
    EXPECT_FLOAT_EQ(f.box.ShownFrameTime(), 0.2f);
}

TEST(GifImageBox, ALateRenderSkipsToTheNewestDueFrame)
{
    GifFixture f;
    ASSERT_TRUE(f.box.LoadGifFromBytes(WriteGif(16, 8, 3, 10)));
    f.WaitForPending(3);
    f.Render();
    f.WaitForPending(3);
    // Frames at 0.1, 0.2 and 0.3 s wait; a render at 0.25 s shows 0.2 and frees 0.1.
    f.TickFor(0.25f);
    f.Render();
    EXPECT_FLOAT_EQ(f.box.ShownFrameTime(), 0.2f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Showing 0.2 leaves just the frame at 0.3 waiting, so reaching three again proves that
    // decoding resumes once room is free.
    f.WaitForPending(3);
}

TEST(GifImageBox, ASecondGifOfTheSameSizeReusesTheTexture)
{
    GifFixture f;
    ASSERT_TRUE(f.box.LoadGifFromBytes(WriteGif(16, 8, 3, 10)));
    f.WaitForPending(1);
    f.Render();
    const Texture* first = f.box.Image();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(f.box.LoadGifFromBytes(WriteGif(16, 8, 2, 5)));
    EXPECT_EQ(f.box.Image(), first);
    // Loading resets the clock to -1, and it stays there until a render shows the first frame.
    EXPECT_EQ(f.box.DisplayTime(), -1.0f);
    ASSERT_TRUE(f.box.LoadGifFromBytes(WriteGif(20, 8, 2, 5)));
    // A canvas of another size cannot use the old texture, which is dropped at load; the next
    // render creates the new one.
    EXPECT_EQ(f.box.Image(), nullptr);
    f.WaitForPending(1);
    f.Render();
    ASSERT_NE(f.box.Image(), nullptr);
    EXPECT_EQ(f.box.Image()->Size(), Point(20, 8));
}

TEST(GifImageBox, BytesThatAreNoGifLeaveTheBoxBlack)
{
    GifFixture f;
    EXPECT_FALSE(f.box.LoadGifFromBytes({1, 2, 3, 4}));
    EXPECT_FALSE(f.box.IsLoaded());
    f.Render();
    const auto fills = f.window.Graphics().Of(PrimitiveKind::FillRectangle);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front().color, Theme::BlackColor);
}

} // namespace
} // namespace ostra::testing
