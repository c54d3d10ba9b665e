/*
 * Records small frames on the back end and compares the operations they cause, as text, with the
 * expected sequence. Content gathered between the start and the end of a frame is turned into
 * passes by EndDrawFrame: depth pre-pass, layers, shadow, blur, overlays and composite, with
 * unneeded ones left out. Further tests cover what happens at the start of a frame: framebuffer
 * reuse, empty command lists, and reset transform and layer values.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/CommandList.h"
#include "render/RecordingBackend.h"
#include "tests/render/RecordingFrame.h"

namespace ostra {
namespace {

using testing::AddQuad;
using testing::BeginFrame;

// One frame of the table: record runs between the start and end of the frame, and passes is the
// exact text EndDrawFrame must add to the log, so a changed order or an extra pass fails.
struct FrameCase {
    const char* name;
    std::function<void(RecordingBackend&)> record;
    const char* passes;
};

TEST(FramePassOrder, PassesRunInOrderAndOnlyWhenNeeded)
{
    const FrameCase cases[] = {
        {"no regions",
         [](RecordingBackend& g) {
             // Without regions there is no pre-pass and depth testing is switched off. The overlay
             // is drawn only after the switch to the colour-only framebuffer.
             AddQuad(g.DefaultCommandList(), 0, 0, 10, 10);
             AddQuad(g.OverlayCommandList(), 0, 0, 10, 10);
         },
         "DisableDepthTest\n"
         "DrawCommandList Default poly 1 line 0 smooth 0\n"
         "BindFramebuffer colorOnly\n"
         "DrawCommandList Overlay poly 1 line 0 smooth 0\n"
         "BindFramebuffer default\n"
         "DrawComposite backbuffer\n"},
        {"regions",
         [](RecordingBackend& g) {
             // Each region takes one row of the region texture, hence 4x2 here. The square, opaque
             // one goes to the plain pre-pass and the one with rounded corners to the clip
             // pre-pass.
             g.PushClipRegion(0, 0, 50, 50);
             g.PushClipRegion(10, 10, 20, 20, 1.0f, 4);
             // Foreground is filled before Background but drawn after it: the layer decides the
             // order, not the recording.
             AddQuad(g.ForegroundCommandList(), 0, 0, 10, 10);
             g.PopClipRegion();
             AddQuad(g.BackgroundCommandList(), 0, 0, 10, 10);
             g.PopClipRegion();
         },
         "UpdateTextureFloats 1 at 0,0 4x2\n"
         "DrawDepthPrepass plain 4\n"
         "DrawDepthPrepass clip 4\n"
         "DrawCommandList Background depth poly 1 line 0 smooth 0\n"
         "DrawCommandList Foreground depth poly 1 line 0 smooth 0\n"
         "BindFramebuffer colorOnly\n"
         "BindFramebuffer default\n"
         "DrawComposite backbuffer\n"},
        {"shadow",
         [](RecordingBackend& g) {
             g.PushClipRegion(0, 0, 50, 50);
             AddQuad(g.DefaultCommandList(), 0, 0, 10, 10);
             g.PopClipRegion();
             // The shadow is set after the region was closed and still takes effect. It is drawn
             // between the switch to colour-only and the final composite.
             g.SetLayerShadow(1, 0.5f);
         },
         "UpdateTextureFloats 1 at 0,0 4x1\n"
         "DrawDepthPrepass plain 4\n"
         "DrawDepthPrepass clip 0\n"
         "DrawCommandList Default depth poly 1 line 0 smooth 0\n"
         "BindFramebuffer colorOnly\n"
         "DrawShadow\n"
         "BindFramebuffer default\n"
         "DrawComposite backbuffer\n"},
        {"blur",
         [](RecordingBackend& g) {
             g.PushClipRegion(0, 0, 50, 50);
             g.PopClipRegion();
             g.SetLayerBlur(1, 0.5f);
             // This layer is drawn after the blur, so its content stays sharp on top of the
             // blurred picture.
             AddQuad(g.OverlayForegroundCommandList(), 0, 0, 10, 10);
         },
         "UpdateTextureFloats 1 at 0,0 4x1\n"
         "DrawDepthPrepass plain 4\n"
         "DrawDepthPrepass clip 0\n"
         "BindFramebuffer colorOnly\n"
         "DrawBlur\n"
         "DrawCommandList OverlayForeground poly 1 line 0 smooth 0\n"
         "BindFramebuffer default\n"
         "DrawComposite backbuffer\n"},
        {"shadow and blur",
         [](RecordingBackend& g) {
             g.PushClipRegion(0, 0, 50, 50);
             g.PopClipRegion();
             g.SetLayerBlur(2, 0.0f); // recorded, so the pass runs
             // Set after the blur, yet drawn before it: the passes have a fixed order whatever the
             // order of the calls.
             g.SetLayerShadow(2, 0.25f);
             g.SetLayerShadow(3, -1.0f); // ignored
         },
         "UpdateTextureFloats 1 at 0,0 4x1\n"
         "DrawDepthPrepass plain 4\n"
         "DrawDepthPrepass clip 0\n"
         "BindFramebuffer colorOnly\n"
         "DrawShadow\n"
         "DrawBlur\n"
         "BindFramebuffer default\n"
         "DrawComposite backbuffer\n"},
        {"dithered",
         [](RecordingBackend& g) {
             // An opacity below one moves even a square region to the clip pre-pass and makes the
             // final composite dithered.
             g.PushClipRegion(0, 0, 50, 50, 0.5f);
             AddQuad(g.DefaultCommandList(), 0, 0, 10, 10);
             g.PopClipRegion();
             g.SetLayerAlpha(0, 1.0f); // ignored
         },
         "UpdateTextureFloats 1 at 0,0 4x1\n"
         "DrawDepthPrepass plain 0\n"
         "DrawDepthPrepass clip 4\n"
         "DrawCommandList Default depth poly 1 line 0 smooth 0\n"
         "BindFramebuffer colorOnly\n"
         "BindFramebuffer default\n"
         "DrawComposite backbuffer dithered\n"},
        {"blurred dithered region",
         [](RecordingBackend& g) {
             g.PushClipRegion(0, 0, 50, 50, 0.5f);
             g.PopClipRegion();
             // Here the blur pass does the dithering, and the composite after it runs without.
             // Compare the previous case, where no blur runs and the composite does it.
             g.SetLayerBlur(1, 1.0f);
         },
         "UpdateTextureFloats 1 at 0,0 4x1\n"
         "DrawDepthPrepass plain 0\n"
         "DrawDepthPrepass clip 4\n"
         "BindFramebuffer colorOnly\n"
         "DrawBlur dithered\n"
         "BindFramebuffer default\n"
         "DrawComposite backbuffer\n"},
        {"overlay only",
         [](RecordingBackend& g) {
             // A region needs its pre-pass even when only the overlay has content. Rounded corners
             // alone choose the clip pre-pass but do not cause dithering.
             g.PushClipRegion(0, 0, 50, 50, 1.0f, 6);
             AddQuad(g.OverlayCommandList(), 0, 0, 10, 10);
             g.PopClipRegion();
         },
         "UpdateTextureFloats 1 at 0,0 4x1\n"
         "DrawDepthPrepass plain 0\n"
         "DrawDepthPrepass clip 4\n"
         "BindFramebuffer colorOnly\n"
         "DrawCommandList Overlay poly 1 line 0 smooth 0\n"
         "BindFramebuffer default\n"
         "DrawComposite backbuffer\n"},
        {"layer alpha dithers the regions below",
         [](RecordingBackend& g) {
             g.PushClipRegion(0, 0, 50, 50);
             g.PopClipRegion();
             // The region was square and opaque when pushed, and the alpha set afterwards still
             // moves it to the clip pre-pass. The choice therefore cannot be settled while the
             // region is being pushed.
             g.SetLayerAlpha(1, 0.25f);
         },
         "UpdateTextureFloats 1 at 0,0 4x1\n"
         "DrawDepthPrepass plain 0\n"
         "DrawDepthPrepass clip 4\n"
         "BindFramebuffer colorOnly\n"
         "BindFramebuffer default\n"
         "DrawComposite backbuffer dithered\n"},
    };
    DpiScaling dpi;
    // All cases share one back end, so a value left over from one frame, such as a shadow, would
    // show up as an extra pass in the next.
    RecordingBackend graphics(dpi);
    for (const FrameCase& frame : cases) {
        SCOPED_TRACE(frame.name);
        BeginFrame(graphics);
        frame.record(graphics);
        // Marks the end of the log before the frame is finished, so only what EndDrawFrame adds is
        // compared.
        const size_t first = graphics.Operations().size();
        graphics.EndDrawFrame();
        EXPECT_EQ(graphics.Transcript(first), frame.passes);
    }
}

TEST(FramePassOrder, FrameStartBindsAndClearsAndClearAlphaPaintsWhiteAlpha)
{
    DpiScaling dpi;
    // Off-screen, so no image atlases are built before the frame.
    RecordingBackend graphics(dpi, true);
    EXPECT_EQ(graphics.Transcript(), "CreateTexture 4x256\n"); // the clip-region texture
    BeginFrame(graphics, 320, 200);
    EXPECT_EQ(graphics.Transcript(), "CreateFramebuffer 320x200\n"
                                     "BindFramebuffer colorDepth\n"
                                     "Initialize clear\n");
    graphics.EndDrawFrame(true);
    // Third from the end, because binding the default framebuffer and drawing the composite still
    // follow.
    EXPECT_EQ(graphics.Operations()[graphics.Operations().size() - 3].Describe(), "ClearWithQuad");
    EXPECT_TRUE(graphics.Operations()[graphics.Operations().size() - 3].manualClip); // alpha only
    EXPECT_FALSE(graphics.Operations()[graphics.Operations().size() - 3].flag);

    // Same size: the frame textures stay; a new size recreates them.
    BeginFrame(graphics, 320, 200);
    EXPECT_EQ(graphics.Transcript(), "BindFramebuffer colorDepth\nInitialize clear\n");
    graphics.EndDrawFrame();
    // Half the size at twice the scale is the same frame.
    graphics.BeginDrawFrame(Rectangle(0, 0, 160, 100), false, Color::Black, 2);
    EXPECT_EQ(graphics.Transcript(), "BindFramebuffer colorDepth\nInitialize\n");
    graphics.EndDrawFrame();
    // One pixel more in width is enough to replace the framebuffer, and the old one is deleted
    // before the new one is created.
    BeginFrame(graphics, 321, 200);
    EXPECT_EQ(graphics.Transcript(), "DeleteFramebuffer\n"
                                     "CreateFramebuffer 321x200\n"
                                     "BindFramebuffer colorDepth\n"
                                     "Initialize clear\n");
    EXPECT_EQ(graphics.ScreenWidth(), 321);
    graphics.EndDrawFrame();
}

TEST(FramePassOrder, LayerListIsTheSameWithinAFrameAndFreshAfterIt)
{
    DpiScaling dpi;
    RecordingBackend graphics(dpi);
    BeginFrame(graphics);
    // The general lookup and the named accessor must give the same object, or quads for one layer
    // would be spread over two lists.
    CommandList& list = graphics.GetCommandList(GraphicsLayer::Foreground);
    EXPECT_EQ(&list, &graphics.ForegroundCommandList());
    EXPECT_NE(&list, &graphics.DefaultCommandList());
    EXPECT_FALSE(list.HasAnything());
    AddQuad(list, 0, 0, 4, 4);
    EXPECT_TRUE(list.HasAnything());
    // A number outside the layers is reported by an exception instead of reading past the lists.
    EXPECT_THROW(graphics.GetCommandList(GraphicsLayer(5)), std::out_of_range);
    const size_t first = graphics.Operations().size();
    graphics.EndDrawFrame();
    // An empty list is skipped by the back end.
    EXPECT_EQ(graphics.Transcript(first).find("DrawCommandList Default"), std::string::npos);

    BeginFrame(graphics);
    // The quad added in the previous frame must be gone. The list is fetched anew, as the earlier
    // reference belongs to the finished frame.
    EXPECT_FALSE(graphics.ForegroundCommandList().HasAnything());
    graphics.EndDrawFrame();
}

TEST(FramePassOrder, BlurWidthRoundsSixTimesTheScalingHalvesToEven)
{
    // The halves show the rule: 6 * 1.25 = 7.5 goes up to 8 and 6 * 2.25 = 13.5 up to 14, but 6 *
    // 1.75 = 10.5 goes down to 10, where rounding halves up would give 11.
    const std::pair<float, float> cases[] = {{1.0f, 6}, {1.25f, 8}, {1.5f, 9}, {1.75f, 10}, {2.0f, 12}, {2.25f, 14}};
    for (auto [scaling, blur] : cases) {
        SCOPED_TRACE(scaling);
        DpiScaling dpi(scaling, scaling);
        RecordingBackend graphics(dpi);
        EXPECT_EQ(graphics.BlurSize(), blur);
    }
}

TEST(FramePassOrder, FrameStartResetsTransformAndLayerValues)
{
    DpiScaling dpi;
    RecordingBackend graphics(dpi);
    BeginFrame(graphics);
    graphics.Transform().PushTranslation(5, 5);
    graphics.Transform().PopTransform();
    graphics.Transform().PushTranslation(7, 7); // left open: the next frame starts at identity anyway
    graphics.SetLayerShadow(1, 0.5f);
    graphics.EndDrawFrame();
    BeginFrame(graphics);
    float x = 1, y = 1;
    // A leftover translation of 7 would turn the 1 into 8.
    graphics.Transform().TransformPoint(x, y);
    EXPECT_EQ(x, 1.0f);
    // Records a region as the shadow case above does, so that the missing shadow pass is due to
    // the reset value and not to an empty frame.
    graphics.PushClipRegion(0, 0, 10, 10);
    graphics.PopClipRegion();
    const size_t first = graphics.Operations().size();
    graphics.EndDrawFrame();
    EXPECT_EQ(graphics.Transcript(first).find("DrawShadow"), std::string::npos);
}

} // namespace
} // namespace ostra
