// Images queued on a command list and handed over as quad records, on the
// recording back end.
#include <vector>

#include <gtest/gtest.h>

#include "render/CommandList.h"
#include "render/RecordingBackend.h"
#include "render/Texture.h"
#include "render/TextureAtlas.h"
#include "tests/render/RecordingFrame.h"

namespace ostra {
namespace {

// The constructor opens a 400 by 300 frame and the destructor closes it, so a test body just
// queues images and reads the records back. Member order matters: the back end is built from dpi
// and the textures from the back end, so they must be declared in this order. They are destroyed
// in reverse, after the destructor body has ended the frame.
class ImageDrawing : public ::testing::Test {
protected:
    ImageDrawing() : graphics(dpi, true)
    {
        testing::BeginFrame(graphics, 400, 300);
    }
    ~ImageDrawing() override { graphics.EndDrawFrame(false); }

    CommandList& List() { return graphics.GetCommandList(GraphicsLayer::Default); }

    // Positions of quad q of a record: x0, y0 .. x3, y3.
    static std::vector<float> Positions(const TextureDrawData& record, int quad)
    {
        // A quad takes 8 position floats, x and y for four corners, so quad 1 starts at float 8.
        // The caller must pass a quad the record holds, as nothing here checks the range.
        return {record.vtxArray.begin() + 8 * quad, record.vtxArray.begin() + 8 * quad + 8};
    }
    static std::vector<float> TexCoords(const TextureDrawData& record, int quad)
    {
        // Texture coordinates take three floats per corner, hence 12 per quad. Dividing the first
        // two by the third gives the place in the image; the third is 1 unless the quad is drawn
        // in perspective.
        return {record.texArray.begin() + 12 * quad, record.texArray.begin() + 12 * quad + 12};
    }

    DpiScaling dpi;
    RecordingBackend graphics;
    Texture a{graphics, 11, 64, 32, false};
    Texture b{graphics, 12, 16, 16, false};
};

TEST_F(ImageDrawing, TheTransformPlacesAndScalesAndTheDefaultTintIsWhite)
{
    // Scale comes before offset: x is 5 * 2 + 10 = 20 and y is 5 * 2 + 20 = 30, while the size of
    // 8 becomes 16, giving 36 and 46. The pop lets the next image land untransformed at its
    // natural 64 by 32.
    List().PushTransform(10, 20, 2, 2);
    List().DrawTexture(a, 5, 5, 8, 8);
    List().PopTransform();
    const Color tint(10, 20, 30, 128);
    List().DrawTexture(a, 1, 2, tint);

    std::vector<TextureDrawData>& records = List().GetTextureDrawData();
    ASSERT_EQ(records.size(), 1u);
    const TextureDrawData& record = records[0];
    EXPECT_EQ(Positions(record, 0), (std::vector<float>{20, 30, 36, 30, 36, 46, 20, 46}));
    EXPECT_EQ(TexCoords(record, 0), (std::vector<float>{0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1}));
    EXPECT_EQ(Positions(record, 1), (std::vector<float>{1, 2, 65, 2, 65, 34, 1, 34}));
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(record.colArray[size_t(v)].value, 0xFFFFFFFFu);
        EXPECT_EQ(record.colArray[size_t(4 + v)], tint);
    }
    // The size fields count array elements and not quads: two quads give 2 * 8 position floats, 2
    // * 12 texture floats and one colour and one depth byte for each of 8 vertices.
    EXPECT_EQ(record.vtxArraySize, 16);
    EXPECT_EQ(record.texArraySize, 24);
    EXPECT_EQ(record.colArraySize, 8);
    EXPECT_EQ(record.depArraySize, 8);
}

TEST_F(ImageDrawing, TexturesDrawInFirstUseOrderOneCallEach)
{
    List().DrawTexture(a, 0, 0);
    List().DrawTexture(a, 100, 0);
    List().DrawTexture(b, 200, 0);
    // This image is queued after b's but joins a's call, so a's call covers 3 * 6 = 18 indices and
    // b's begins at 18. Images of different textures can therefore be drawn out of queue order
    // within a record.
    List().DrawTexture(a, 300, 0);
    std::vector<TextureDrawData>& records = List().GetTextureDrawData();
    ASSERT_EQ(records.size(), 1u);
    const std::vector<DrawData>& calls = records[0].drawCalls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].textureId, 11);
    EXPECT_EQ(calls[0].start, 0);
    EXPECT_EQ(calls[0].count, 18);
    EXPECT_EQ(calls[1].textureId, 12);
    EXPECT_EQ(calls[1].start, 18);
    EXPECT_EQ(calls[1].count, 6);
    EXPECT_EQ(Positions(records[0], 2)[0], 300.0f) << "A's third image follows its first two";
    EXPECT_EQ(Positions(records[0], 3)[0], 200.0f);
}

TEST_F(ImageDrawing, RotatedAndPerspectiveCoordinates)
{
    List().DrawTexture(a, 10, 10, 20, 20, 0.25f, 0.5f, 0.75f, 1.0f, TextureFlagsRotated90);
    List().DrawTexture(a, 100, 200, 50, 40, 0, 0, 1, 1, TextureFlagsPerspective);
    List().DrawTexture(a, 100, 200, 50, 40, 0, 0, 1, 1, TextureFlagsPerspective | TextureFlagsRotated90);
    List().DrawTextureScaled(b, 0, 0, 32, 8, true);
    const TextureDrawData& record = List().GetTextureDrawData()[0];
    // With u from 0.25 to 0.75 and v from 0.5 to 1, the quarter turn gives the top-left corner
    // (0.75, 0.5), the top-right (0.75, 1), the bottom-right (0.25, 1) and the bottom-left (0.25,
    // 0.5).
    EXPECT_EQ(TexCoords(record, 0), (std::vector<float>{0.75f, 0.5f, 1, 0.75f, 1, 1, 0.25f, 1, 1, 0.25f, 0.5f, 1}));
    const float c = 400.0f / 50.0f; // screen width over image width
    // In perspective the bottom edge stays at the image's own x 100 to 150 and y 240, while the
    // top edge is stretched to the full screen width at y 0. The top corners' coordinates are
    // multiplied by c = 8, third one included, so the division still yields 0 and 1.
    EXPECT_EQ(Positions(record, 1), (std::vector<float>{0, 0, 400, 0, 150, 240, 100, 240}));
    EXPECT_EQ(TexCoords(record, 1), (std::vector<float>{0, 0, c, c, 0, c, 1, 1, 1, 0, 1, 1}));
    EXPECT_EQ(TexCoords(record, 2), (std::vector<float>{c, 0, c, c, c, c, 0, 1, 1, 0, 0, 1}));
    EXPECT_EQ(Positions(record, 3), (std::vector<float>{0, 0, 32, 0, 32, 8, 0, 8}));
    // The final true flips the image vertically: the top corners take v = 1 and the bottom ones v
    // = 0, with positions unaffected.
    EXPECT_EQ(TexCoords(record, 3), (std::vector<float>{0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1}));
}

TEST_F(ImageDrawing, FilteredAtlasesAreInsetByHalfATexelAndCentredPlacementsFloor)
{
    TextureAtlas filtered(graphics, 21, 512, 256, {"icon"}, {Rectangle(0, 0, 15, 15)}, true);
    TextureAtlas sharp(graphics, 22, 512, 256, {"icon"}, {Rectangle(0, 0, 15, 15)}, false);
    const TextureAtlasRef soft{&filtered, 0, 15, 15};
    const TextureAtlasRef crisp{&sharp, 0, 15, 15};
    // The filtered atlas is used first, so its quad is number 0, and the four quads of the sharp
    // atlas follow in queue order as 1 to 4.
    List().DrawTextureAtlas(soft, 0, 0);
    List().DrawTextureAtlasCentered(crisp, 100, 100, 20, 20);
    List().DrawTextureAtlasCentered(crisp, Rectangle(200, 100, 20, 20));
    List().DrawTextureAtlasCentered(crisp, 50.0f, 60.0f);
    List().DrawTextureAtlasCenteredVertically(crisp, 300, 0, 20, 2.0f);

    std::vector<TextureDrawData>& records = List().GetTextureDrawData();
    ASSERT_EQ(records.size(), 1u);
    const TextureDrawData& record = records[0];
    const std::vector<float> inset = TexCoords(record, 0);
    // Half a texel is 0.5 / 512 = 1 / 1024 across and 0.5 / 256 = 1 / 512 down. It is added at the
    // near edges and subtracted at the far ones, which keeps linear filtering from blending in
    // neighbouring images.
    EXPECT_FLOAT_EQ(inset[0], 1.0f / 1024.0f);
    EXPECT_FLOAT_EQ(inset[1], 1.0f / 512.0f);
    EXPECT_FLOAT_EQ(inset[3], 15.0f / 512.0f - 1.0f / 1024.0f);
    EXPECT_FLOAT_EQ(inset[7], 15.0f / 256.0f - 1.0f / 512.0f);
    EXPECT_FLOAT_EQ(TexCoords(record, 1)[0], 0.0f);
    // The spare room is (20 - 15) / 2 = 2.5, floored to 2, so the image starts on the whole pixel
    // 102.
    EXPECT_EQ(Positions(record, 1), (std::vector<float>{102, 102, 117, 102, 117, 117, 102, 117}));
    EXPECT_EQ(Positions(record, 2)[0], 202.0f);
    EXPECT_EQ(Positions(record, 2)[1], 102.0f);
    EXPECT_EQ(Positions(record, 3)[0], 43.0f); // 50 - floor(7.5)
    EXPECT_EQ(Positions(record, 3)[1], 53.0f);
    // Scaled by 2 the image is 30 high in a box of 20, so the offset is (20 - 30) / 2 = -5 and it
    // overhangs equally above and below.
    EXPECT_EQ(Positions(record, 4), (std::vector<float>{300, -5, 330, -5, 330, 25, 300, 25}));
}

TEST_F(ImageDrawing, ARecordClosesWhenItsTextureCoordinatesAreFull)
{
    constexpr int kQuadsPerRecord = 16383;
    // The first 16,383 quads use 12 * 16,383 = 196,596 texture floats. The two left over go to a
    // second record, where a's call restarts at index 0 with 2 * 6 = 12 indices and b's follows at
    // 12.
    for (int i = 0; i < kQuadsPerRecord + 2; ++i)
        List().DrawTexture(a, float(i % 100), 0, 1, 1);
    List().DrawTexture(b, 0, 0);
    std::vector<TextureDrawData>& records = List().GetTextureDrawData();
    ASSERT_EQ(records.size(), 2u);
    ASSERT_EQ(records[0].drawCalls.size(), 1u);
    EXPECT_EQ(records[0].drawCalls[0].count, 6 * kQuadsPerRecord);
    ASSERT_EQ(records[1].drawCalls.size(), 2u);
    EXPECT_EQ(records[1].drawCalls[0].textureId, 11);
    EXPECT_EQ(records[1].drawCalls[0].start, 0);
    EXPECT_EQ(records[1].drawCalls[0].count, 12);
    EXPECT_EQ(records[1].drawCalls[1].textureId, 12);
    EXPECT_EQ(records[1].drawCalls[1].start, 12);
}

} // namespace
} // namespace ostra
