#pragma once
// What a command list records: batches of vertices in arrays borrowed from
// the renderer's pools, queued image and text instances, and the hand-over
// records the back end draws images and text from.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "render/types/Color.h"
#include "render/types/RectangleF.h"

namespace ostra {

class Font;
class GraphicsBase;
class Texture;

// Pooled array lengths; a batch or hand-over record never holds more.
inline constexpr int kVertexArrayFloats = 131072; // 65536 vertices of x, y
inline constexpr int kTexCoordArrayFloats = 196608;
inline constexpr int kByteArrayLength = 65536;
inline constexpr int kColorArrayLength = 65536;
inline constexpr int kIndexArrayLength = 98304; // 16-bit, so 65536 vertices at most

// Bounds failures of the batch writers (never reached through the batch
// choice of CommandList, which leaves room for every primitive).
[[noreturn]] void ThrowBatchFull();

template <class T>
inline bool Fits(std::span<T> array, int index, int count = 1)
{
    return index >= 0 && size_t(index) + size_t(count) <= array.size();
}

// Filled triangles: every filled shape and thick line.
struct PolyBatch {
    std::span<float> vtxArray;
    std::span<Color> colArray;
    std::span<uint16_t> idxArray;
    std::span<uint8_t> depArray;
    int vtxIdx = 0;
    int colIdx = 0;
    int idxIdx = 0;
    int depIdx = 0;

    // Index of the next vertex written, relative to the batch.
    uint16_t NextVertex() const { return uint16_t(vtxIdx / 2); }
    void AddVertex(float x, float y, Color color, uint8_t depth)
    {
        if (!Fits(vtxArray, vtxIdx, 2) || !Fits(colArray, colIdx) || !Fits(depArray, depIdx)) [[unlikely]]
            ThrowBatchFull();
        vtxArray[size_t(vtxIdx)] = x;
        vtxArray[size_t(vtxIdx) + 1] = y;
        vtxIdx += 2;
        colArray[size_t(colIdx++)] = color;
        depArray[size_t(depIdx++)] = depth;
    }
    void AddIndex(uint16_t index)
    {
        if (!Fits(idxArray, idxIdx)) [[unlikely]]
            ThrowBatchFull();
        idxArray[size_t(idxIdx++)] = index;
    }
    void AddTriangle(uint16_t a, uint16_t b, uint16_t c)
    {
        if (!Fits(idxArray, idxIdx, 3)) [[unlikely]]
            ThrowBatchFull();
        idxArray[size_t(idxIdx)] = a;
        idxArray[size_t(idxIdx) + 1] = b;
        idxArray[size_t(idxIdx) + 2] = c;
        idxIdx += 3;
    }
    // An axis-aligned quad of one colour: corners (x0, y0), (x1, y0),
    // (x1, y1), (x0, y1) as two triangles. One bound check for the whole
    // quad; the pointers stay in registers (the byte stores could alias the
    // counters otherwise).
    void AddQuad(float x0, float y0, float x1, float y1, Color color, uint8_t depth)
    {
        if (!Fits(vtxArray, vtxIdx, 8) || !Fits(colArray, colIdx, 4) || !Fits(depArray, depIdx, 4) ||
            !Fits(idxArray, idxIdx, 6)) [[unlikely]]
            ThrowBatchFull();
        float* const v = vtxArray.data() + vtxIdx;
        Color* const c = colArray.data() + colIdx;
        uint8_t* const d = depArray.data() + depIdx;
        uint16_t* const i = idxArray.data() + idxIdx;
        const auto b = uint16_t(vtxIdx / 2);
        vtxIdx += 8;
        colIdx += 4;
        depIdx += 4;
        idxIdx += 6;
        v[0] = x0, v[1] = y0, v[2] = x1, v[3] = y0, v[4] = x1, v[5] = y1, v[6] = x0, v[7] = y1;
        c[0] = c[1] = c[2] = c[3] = color;
        i[0] = b, i[1] = uint16_t(b + 1), i[2] = uint16_t(b + 2);
        i[3] = b, i[4] = uint16_t(b + 2), i[5] = uint16_t(b + 3);
        d[0] = d[1] = d[2] = d[3] = depth;
    }
};

// Raw room for one primitive in a polygon batch, bound-checked once: the
// caller fills exactly the vertices and indices it claimed.
struct PolyRoom {
    float* vertices;
    Color* colors;
    uint8_t* depths;
    uint16_t* indices;
    uint16_t base;
};

inline PolyRoom ClaimPolyRoom(PolyBatch& batch, int vertices, int indices)
{
    if (!Fits(batch.vtxArray, batch.vtxIdx, 2 * vertices) || !Fits(batch.colArray, batch.colIdx, vertices) ||
        !Fits(batch.depArray, batch.depIdx, vertices) || !Fits(batch.idxArray, batch.idxIdx, indices)) [[unlikely]]
        ThrowBatchFull();
    const PolyRoom room{batch.vtxArray.data() + batch.vtxIdx, batch.colArray.data() + batch.colIdx,
                        batch.depArray.data() + batch.depIdx, batch.idxArray.data() + batch.idxIdx,
                        uint16_t(batch.vtxIdx / 2)};
    batch.vtxIdx += 2 * vertices;
    batch.colIdx += vertices;
    batch.depIdx += vertices;
    batch.idxIdx += indices;
    return room;
}

// Raw room for one primitive in a smooth-line batch, bound-checked once.
struct LineSmoothRoom {
    float* vertices;
    int8_t* distances;
    uint8_t* widths;
    Color* colors;
    uint8_t* depths;
    uint16_t* indices;
    uint16_t base;
};

// One-pixel lines: independent vertex pairs, not indexed.
struct LineBatch {
    std::span<float> vtxArray;
    std::span<uint8_t> dshArray;
    std::span<Color> colArray;
    std::span<uint8_t> depArray;
    int vtxIdx = 0;
    int dshIdx = 0;
    int colIdx = 0;
    int depIdx = 0;

    void AddVertex(float x, float y, Color color, uint8_t dash, uint8_t depth)
    {
        if (!Fits(vtxArray, vtxIdx, 2) || !Fits(dshArray, dshIdx) || !Fits(colArray, colIdx) ||
            !Fits(depArray, depIdx)) [[unlikely]]
            ThrowBatchFull();
        vtxArray[size_t(vtxIdx)] = x;
        vtxArray[size_t(vtxIdx) + 1] = y;
        vtxIdx += 2;
        dshArray[size_t(dshIdx++)] = dash;
        colArray[size_t(colIdx++)] = color;
        depArray[size_t(depIdx++)] = depth;
    }
};

// Anti-aliased line quads: each vertex carries its signed distance across
// the line and the line's width, from which the back end fades the edges.
struct LineSmoothBatch {
    std::span<float> vtxArray;
    std::span<int8_t> dstArray;
    std::span<uint8_t> widArray;
    std::span<Color> colArray;
    std::span<uint16_t> idxArray;
    std::span<uint8_t> depArray;
    int vtxIdx = 0;
    int dstIdx = 0;
    int widIdx = 0;
    int colIdx = 0;
    int idxIdx = 0;
    int depIdx = 0;

    uint16_t NextVertex() const { return uint16_t(vtxIdx / 2); }
    void AddVertex(float x, float y, Color color, int8_t distance, uint8_t width, uint8_t depth)
    {
        if (!Fits(vtxArray, vtxIdx, 2) || !Fits(dstArray, dstIdx) || !Fits(widArray, widIdx) ||
            !Fits(colArray, colIdx) || !Fits(depArray, depIdx)) [[unlikely]]
            ThrowBatchFull();
        vtxArray[size_t(vtxIdx)] = x;
        vtxArray[size_t(vtxIdx) + 1] = y;
        vtxIdx += 2;
        dstArray[size_t(dstIdx++)] = distance;
        widArray[size_t(widIdx++)] = width;
        colArray[size_t(colIdx++)] = color;
        depArray[size_t(depIdx++)] = depth;
    }
    void AddIndex(uint16_t index)
    {
        if (!Fits(idxArray, idxIdx)) [[unlikely]]
            ThrowBatchFull();
        idxArray[size_t(idxIdx++)] = index;
    }
    void AddTriangle(uint16_t a, uint16_t b, uint16_t c)
    {
        if (!Fits(idxArray, idxIdx, 3)) [[unlikely]]
            ThrowBatchFull();
        idxArray[size_t(idxIdx)] = a;
        idxArray[size_t(idxIdx) + 1] = b;
        idxArray[size_t(idxIdx) + 2] = c;
        idxIdx += 3;
    }
};

inline LineSmoothRoom ClaimLineSmoothRoom(LineSmoothBatch& batch, int vertices, int indices)
{
    if (!Fits(batch.vtxArray, batch.vtxIdx, 2 * vertices) || !Fits(batch.dstArray, batch.dstIdx, vertices) ||
        !Fits(batch.widArray, batch.widIdx, vertices) || !Fits(batch.colArray, batch.colIdx, vertices) ||
        !Fits(batch.depArray, batch.depIdx, vertices) || !Fits(batch.idxArray, batch.idxIdx, indices)) [[unlikely]]
        ThrowBatchFull();
    const LineSmoothRoom room{batch.vtxArray.data() + batch.vtxIdx, batch.dstArray.data() + batch.dstIdx,
                              batch.widArray.data() + batch.widIdx,  batch.colArray.data() + batch.colIdx,
                              batch.depArray.data() + batch.depIdx,  batch.idxArray.data() + batch.idxIdx,
                              uint16_t(batch.vtxIdx / 2)};
    batch.vtxIdx += 2 * vertices;
    batch.dstIdx += vertices;
    batch.widIdx += vertices;
    batch.colIdx += vertices;
    batch.depIdx += vertices;
    batch.idxIdx += indices;
    return room;
}

enum TextureFlags : int {
    TextureFlagsDefault = 0,
    TextureFlagsRotated90 = 1,
    TextureFlagsPerspective = 2,
};

struct TextInstance {
    RectangleF layoutRect;
    RectangleF clipRect;
    int flags = 0;
    const Font* font = nullptr;
    std::string text;
    Color color;
    uint8_t depth = 0;
};

struct TextureInstance {
    float x = 0, y = 0, sx = 0, sy = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    Color tint;
    int flags = TextureFlagsDefault;
    uint8_t depth = 0;
};

// One run of quads drawn from one texture: start and count address the
// renderer's shared quad index buffer, six indices per quad.
struct DrawData {
    int textureId = 0;
    int start = 0;
    int count = 0;
};

// Quads handed to the back end: images carry three texture coordinates per
// vertex (u*q, v*q, q), text two (u, v).
struct QuadDrawData {
    std::span<float> vtxArray;
    std::span<float> texArray;
    std::span<Color> colArray;
    std::span<uint8_t> depArray;
    int vtxArraySize = 0;
    int texArraySize = 0;
    int colArraySize = 0;
    int depArraySize = 0;
    std::vector<DrawData> drawCalls;

    // Borrows the four arrays from the renderer's pools.
    void Acquire(GraphicsBase& graphics);
    // Returns the arrays to the pools once the back end has drawn them.
    void Release(GraphicsBase& graphics);
};

struct TextureDrawData : QuadDrawData {};
struct TextDrawData : QuadDrawData {};

} // namespace ostra
