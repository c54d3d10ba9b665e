/*
 * Collects primitives in batches of borrowed arrays until they are drawn or dropped. The methods
 * that hand out batches return the last one of their kind while it has room and otherwise open a
 * new one with arrays from GraphicsBase; Release gives the arrays back and empties the list for
 * reuse. Quad records borrow and return their arrays in the same way through Acquire and Release.
 * Clip regions are passed on to GraphicsBase, so lists on the same graphics object share one clip
 * stack.
 */
#include "render/CommandList.h"

#include <cassert>
#include <stdexcept>

#include "platform/log/Log.h"
#include "render/GraphicsBase.h"
#include "render/PrimitiveRecorder.h"

namespace ostra {

namespace {

// A fresh batch holds need only while it stays strictly below the capacity.
bool FitsInEmptyBatch(int numVtxNeeded, int numIdxNeeded)
{
    if (numVtxNeeded < kByteArrayLength && numIdxNeeded < kIndexArrayLength)
        return true;
    Log::LogMessage(LogSeverity::Warning, "A primitive larger than a whole batch was dropped");
    assert(false && "a primitive larger than a whole batch");
    return false;
}

// Measured by depArray, which the three batch kinds have in common. The test is strict: with 100
// entries and 90 used, 9 more fit and 10 start a new batch.
template <class Batch>
bool HasRoom(const Batch& batch, int numVtxNeeded)
{
    return size_t(batch.depIdx + numVtxNeeded) < batch.depArray.size();
}

template <class Batch>
bool HasIndexRoom(const Batch& batch, int numIdxNeeded)
{
    return size_t(batch.idxIdx + numIdxNeeded) < batch.idxArray.size();
}

} // namespace

void ThrowBatchFull() { throw std::out_of_range("batch array full"); }

// Pooled arrays still hold old data, so the zeroed sizes decide what counts as written.
void QuadDrawData::Acquire(GraphicsBase& graphics)
{
    vtxArray = graphics.GetVertexArray();
    texArray = graphics.GetTexCoordArray();
    colArray = graphics.GetColorArray();
    depArray = graphics.GetByteArray();
    vtxArraySize = texArraySize = colArraySize = depArraySize = 0;
    drawCalls.clear();
}

void QuadDrawData::Release(GraphicsBase& graphics)
{
    graphics.ReleaseVertexArray(vtxArray);
    graphics.ReleaseTexCoordArray(texArray);
    graphics.ReleaseColorArray(colArray);
    graphics.ReleaseByteArray(depArray);
    // Emptied so that the record can't write into arrays that have since been lent to another.
    vtxArray = texArray = {};
    colArray = {};
    depArray = {};
}

// Keeps pointers to the graphics object and its transform, so that object must outlive the list.
CommandList::CommandList(GraphicsBase& graphics) : graphics(&graphics), xform(&graphics.Transform()) {}

bool CommandList::HasAnything() const
{
    return hasPolyBatches || hasLineBatches || hasLineSmoothBatches || HasAnyTexts() || HasAnyTextures();
}

void CommandList::PushClipRegion(float x, float y, float width, float height, float ditherAlpha, int radius,
                                 RoundedClipRegionOption option, Color color, RoundedRectangleSides sides, int layer)
{
    graphics->PushClipRegion(x, y, width, height, ditherAlpha, radius, option, RoundedCornerColors(color), sides,
                             layer);
}

void CommandList::PopClipRegion() { graphics->PopClipRegion(); }

// Tries just the last batch, so room left in earlier ones stays unused and batches keep the order
// of the calls. Null means that the request exceeds a whole batch, and the caller must skip the
// primitive.
PolyBatch* CommandList::GetPolygonBatch(int numVtxNeeded, int numIdxNeeded)
{
    hasPolyBatches = true;
    if (!polyBatches.empty() && HasRoom(polyBatches.back(), numVtxNeeded) &&
        HasIndexRoom(polyBatches.back(), numIdxNeeded))
        return &polyBatches.back();
    if (!FitsInEmptyBatch(numVtxNeeded, numIdxNeeded))
        return nullptr;
    PolyBatch& batch = polyBatches.emplace_back();
    batch.vtxArray = graphics->GetVertexArray();
    batch.colArray = graphics->GetColorArray();
    batch.idxArray = graphics->GetIndexArray();
    batch.depArray = graphics->GetByteArray();
    return &batch;
}

LineBatch* CommandList::GetLineBatch(int numVtxNeeded)
{
    hasLineBatches = true;
    if (!lineBatches.empty() && HasRoom(lineBatches.back(), numVtxNeeded))
        return &lineBatches.back();
    // Line batches have no index array, so 0 is passed for the indices.
    if (!FitsInEmptyBatch(numVtxNeeded, 0))
        return nullptr;
    LineBatch& batch = lineBatches.emplace_back();
    batch.vtxArray = graphics->GetVertexArray();
    batch.dshArray = graphics->GetByteArray();
    batch.colArray = graphics->GetColorArray();
    batch.depArray = graphics->GetByteArray();
    return &batch;
}

LineSmoothBatch* CommandList::GetLineSmoothBatch(int numVtxNeeded, int numIdxNeeded)
{
    hasLineSmoothBatches = true;
    if (!lineSmoothBatches.empty() && HasRoom(lineSmoothBatches.back(), numVtxNeeded) &&
        HasIndexRoom(lineSmoothBatches.back(), numIdxNeeded))
        return &lineSmoothBatches.back();
    if (!FitsInEmptyBatch(numVtxNeeded, numIdxNeeded))
        return nullptr;
    LineSmoothBatch& batch = lineSmoothBatches.emplace_back();
    batch.vtxArray = graphics->GetVertexArray();
    // Distances are signed but come from the byte arrays; Release has to cast them back to return
    // them there.
    const std::span<uint8_t> distances = graphics->GetByteArray();
    batch.dstArray = std::span<int8_t>(reinterpret_cast<int8_t*>(distances.data()), distances.size());
    batch.widArray = graphics->GetByteArray();
    batch.colArray = graphics->GetColorArray();
    batch.idxArray = graphics->GetIndexArray();
    batch.depArray = graphics->GetByteArray();
    return &batch;
}

// Arrays go back first and the batches are cleared after, because their spans are the list's
// record of what it borrowed.
void CommandList::Release()
{
    for (PolyBatch& batch : polyBatches) {
        graphics->ReleaseVertexArray(batch.vtxArray);
        graphics->ReleaseColorArray(batch.colArray);
        graphics->ReleaseIndexArray(batch.idxArray);
        graphics->ReleaseByteArray(batch.depArray);
    }
    for (LineBatch& batch : lineBatches) {
        graphics->ReleaseVertexArray(batch.vtxArray);
        graphics->ReleaseByteArray(batch.dshArray);
        graphics->ReleaseColorArray(batch.colArray);
        graphics->ReleaseByteArray(batch.depArray);
    }
    for (LineSmoothBatch& batch : lineSmoothBatches) {
        graphics->ReleaseVertexArray(batch.vtxArray);
        graphics->ReleaseByteArray(
            std::span<uint8_t>(reinterpret_cast<uint8_t*>(batch.dstArray.data()), batch.dstArray.size()));
        graphics->ReleaseByteArray(batch.widArray);
        graphics->ReleaseColorArray(batch.colArray);
        graphics->ReleaseIndexArray(batch.idxArray);
        graphics->ReleaseByteArray(batch.depArray);
    }
    // Records the back end did not draw still hand their arrays back.
    for (TextureDrawData& data : textureDrawData)
        data.Release(*graphics);
    for (TextDrawData& data : textDrawData)
        data.Release(*graphics);
    polyBatches.clear();
    lineBatches.clear();
    lineSmoothBatches.clear();
    hasPolyBatches = hasLineBatches = hasLineSmoothBatches = false;
    texts.clear();
    textures.clear();
    textureDrawData.clear();
    textDrawData.clear();
}

// Reports a primitive to the recorder, if one is set, turning corners into origin and size: (10,
// 20) to (50, 35) becomes 40 x 15 at (10, 20). The kind must be the value of a PrimitiveKind, and
// coordinates are passed on as received.
void CommandList::Notify(int kind, float x0, float y0, float x1, float y1, Color color, std::string_view text)
{
    if (PrimitiveRecorder* recorder = graphics->Recorder())
        recorder->OnPrimitive(*this, PrimitiveKind(kind), RectangleF(x0, y0, x1 - x0, y1 - y0), color, text);
}

} // namespace ostra
