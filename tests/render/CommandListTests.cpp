/*
 * Tests how a command list gathers vertices into fixed-size batches. A caller asks for a batch
 * with room for a whole primitive, gets the last one or a new one, and then writes through it,
 * which advances separate counters for positions, colours, depths and indices. The tests set those
 * counters directly to reach the limits without recording thousands of shapes. The fixture keeps a
 * frame open around each test, so lists, pools, clip regions and transforms are those of a running
 * frame.
 */
#include <vector>

#include <gtest/gtest.h>

#include "render/CommandList.h"
#include "render/RecordingBackend.h"
#include "tests/render/RecordingFrame.h"

namespace ostra {
namespace {

using testing::AddQuad;
using testing::BeginFrame;

class CommandLists : public ::testing::Test {
protected:
    void SetUp() override { BeginFrame(graphics); }
    void TearDown() override { graphics.EndDrawFrame(); }

    DpiScaling dpi;
    RecordingBackend graphics{dpi};
};

// Fills the list's last polygon batch up to `vertices` depth entries.
void FillPolygons(CommandList& list, int vertices)
{
    // The batch is fetched once and then written directly, so the loop never triggers a switch to
    // a new batch.
    PolyBatch* batch = list.GetPolygonBatch(1, 0);
    while (batch->depIdx < vertices)
        batch->AddVertex(0, 0, Color::White, 0);
}

TEST_F(CommandLists, ABatchIsNeverFilledToItsLastElement)
{
    CommandList& list = graphics.DefaultCommandList();
    FillPolygons(list, kByteArrayLength - 100);
    // 100 entries are left. Asking for 99 keeps one free and stays in this batch; asking for 100
    // would use the last one and opens another.
    PolyBatch* first = list.GetPolygonBatch(99, 0);
    EXPECT_EQ(list.GetPolygonDrawData().size(), 1u);
    PolyBatch* second = list.GetPolygonBatch(100, 0); // exactly the room left
    EXPECT_NE(first, second);
    EXPECT_EQ(list.GetPolygonDrawData().size(), 2u);
    EXPECT_EQ(second->depIdx, 0);

    // Indices count on their own.
    second->idxIdx = kIndexArrayLength - 6;
    EXPECT_EQ(list.GetPolygonBatch(4, 5), &list.GetPolygonDrawData().back());
    EXPECT_EQ(list.GetPolygonDrawData().size(), 2u);
    list.GetPolygonBatch(4, 6);
    EXPECT_EQ(list.GetPolygonDrawData().size(), 3u);

    LineBatch* line = list.GetLineBatch(2);
    line->depIdx = kByteArrayLength - 2;
    EXPECT_NE(list.GetLineBatch(2), line);
    LineSmoothBatch* smooth = list.GetLineSmoothBatch(4, 6);
    smooth->idxIdx = kIndexArrayLength - 6;
    EXPECT_NE(list.GetLineSmoothBatch(4, 6), smooth);
    EXPECT_EQ(list.GetSmoothLineDrawData().size(), 2u);
}

TEST_F(CommandLists, IndicesStartAtTheBatchsNextVertexAndWritesAreBounded)
{
    CommandList& list = graphics.DefaultCommandList();
    AddQuad(list, 0, 0, 1, 1);
    AddQuad(list, 5, 5, 1, 1);
    const PolyBatch& batch = list.GetPolygonDrawData().front();
    // Two quads make 8 vertices: two floats each for the position, but one colour and one depth
    // entry.
    EXPECT_EQ(batch.vtxIdx, 16);
    EXPECT_EQ(batch.colIdx, 8);
    EXPECT_EQ(batch.depIdx, 8);
    ASSERT_EQ(batch.idxIdx, 12);
    // The second quad's indices start at 4 because the first used vertices 0 to 3. Starting at 0
    // again would draw the first quad twice.
    EXPECT_EQ(std::vector<uint16_t>(batch.idxArray.begin() + 6, batch.idxArray.begin() + 12),
              (std::vector<uint16_t>{4, 5, 6, 4, 6, 7}));

    PolyBatch* full = list.GetPolygonBatch(1, 0);
    // The position array is now full, so the next vertex must throw instead of writing past its
    // end.
    full->vtxIdx = kVertexArrayFloats;
    EXPECT_THROW(full->AddVertex(0, 0, Color::White, 0), std::out_of_range);
}

TEST_F(CommandLists, TheQuadWriterMatchesFourVerticesAndTwoTriangles)
{
    CommandList& list = graphics.DefaultCommandList();
    AddQuad(list, 1, 2, 3, 4, Color(1, 2, 3, 4)); // vertex by vertex
    PolyBatch* batch = list.GetPolygonBatch(4, 6);
    // This writer takes two corners while the helper above takes a size: 1 + 3 = 4 and 2 + 4 = 6
    // give the same quad.
    batch->AddQuad(1, 2, 4, 6, Color(1, 2, 3, 4), 0);
    ASSERT_EQ(batch->vtxIdx, 16);
    EXPECT_EQ(std::vector<float>(batch->vtxArray.begin(), batch->vtxArray.begin() + 8),
              std::vector<float>(batch->vtxArray.begin() + 8, batch->vtxArray.begin() + 16));
    EXPECT_EQ(std::vector<uint16_t>(batch->idxArray.begin() + 6, batch->idxArray.begin() + 12),
              (std::vector<uint16_t>{4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(batch->colArray[7], Color(1, 2, 3, 4));
    EXPECT_EQ(batch->depIdx, 8);
    EXPECT_EQ(batch->idxIdx, 12);
    // A quad needs six indices and only five are left.
    batch->idxIdx = kIndexArrayLength - 5;
    EXPECT_THROW(batch->AddQuad(0, 0, 1, 1, Color::White, 0), std::out_of_range);
}

TEST_F(CommandLists, APrimitiveLargerThanABatchIsDropped)
{
    CommandList& list = graphics.DefaultCommandList();
    // In a debug build the block runs in a child process that has to die with this message. In a
    // release build it runs in place, and the null results are checked instead.
    EXPECT_DEBUG_DEATH(
        {
            EXPECT_EQ(list.GetPolygonBatch(kByteArrayLength, 0), nullptr);
            EXPECT_EQ(list.GetLineSmoothBatch(10, kIndexArrayLength), nullptr);
            EXPECT_EQ(list.GetLineBatch(kByteArrayLength + 1), nullptr);
        },
        "larger than a whole batch");
    // The largest primitive that fits takes a fresh batch of its own.
    AddQuad(list, 0, 0, 1, 1);
    // One less than the array length is the upper limit, since the last element stays free. The
    // four vertices already recorded leave too little room, so a new batch starts at 0.
    PolyBatch* biggest = list.GetPolygonBatch(kByteArrayLength - 1, 0);
    ASSERT_NE(biggest, nullptr);
    EXPECT_EQ(biggest->depIdx, 0);
}

TEST_F(CommandLists, RecordedDepthFollowsTheOpenRegion)
{
    CommandList& list = graphics.DefaultCommandList();
    list.PushClipRegion(0, 0, 50, 50);
    list.PushClipRegion(5, 5, 10, 10, 1.0f, 3);
    AddQuad(list, 0, 0, 1, 1);
    list.PopClipRegion();
    AddQuad(list, 0, 0, 1, 1);
    list.PopClipRegion();
    AddQuad(list, 0, 0, 1, 1);
    const PolyBatch& batch = list.GetPolygonDrawData().front();
    // Depth is stored per vertex, so a change of clip region does not split the batch: all three
    // quads sit in the first one, with depths 2, 1 and 0.
    EXPECT_EQ(std::vector<uint8_t>(batch.depArray.begin(), batch.depArray.begin() + 12),
              (std::vector<uint8_t>{2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0}));
    // Transforms are shared with the renderer and every other list.
    list.PushTranslation(3, 4);
    float x = 0, y = 0;
    graphics.OverlayCommandList().Transform().TransformPoint(x, y);
    EXPECT_EQ(x, 3.0f);
    // The stack is shared, so a translation left open here would move everything recorded later.
    list.PopTransform();
}

TEST_F(CommandLists, ReleaseReturnsEveryArrayToThePools)
{
    CommandList& list = graphics.DefaultCommandList();
    EXPECT_FALSE(list.HasAnything());
    AddQuad(list, 0, 0, 1, 1);
    list.GetLineBatch(2)->AddVertex(0, 0, Color::White, 0, 0);
    list.GetLineSmoothBatch(4, 6)->AddVertex(0, 0, Color::White, -1, 1, 0);
    TextDrawData text;
    text.Acquire(graphics);
    // The text's arrays move into the list with it, so Release has to return them as well.
    list.QueueTextDrawData(std::move(text));
    EXPECT_TRUE(list.HasAnyPolygons() && list.HasAnyLines() && list.HasAnySmoothLines() && list.HasAnyTexts());
    EXPECT_FALSE(list.HasAnyTextures());
    list.Release();
    EXPECT_FALSE(list.HasAnything());

    // Taking the same set again allocates nothing new: everything came back.
    const int vertexArrays = 4; // polygons, lines, smooth lines, text
    std::vector<std::span<float>> taken;
    for (int i = 0; i < vertexArrays; i++)
        taken.push_back(graphics.GetVertexArray());
    std::vector<float*> distinct;
    for (auto& array : taken)
        distinct.push_back(array.data());
    std::sort(distinct.begin(), distinct.end());
    // Sorting puts equal pointers side by side, which is what unique needs. A duplicate would mean
    // that one array had gone back to its pool twice and now has two users.
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (auto& array : taken)
        graphics.ReleaseVertexArray(array);
}

} // namespace
} // namespace ostra
