#pragma once
// Helpers for renderer tests on the recording back end: a frame of a given
// size and quads written straight into a layer's polygon batches.
#include "render/CommandList.h"
#include "render/RecordingBackend.h"

namespace ostra::testing {

inline void BeginFrame(RecordingBackend& graphics, int width = 200, int height = 100)
{
    graphics.BeginDrawFrame(Rectangle(0, 0, width, height), true, Color::Black);
}

// A quad stamped with the renderer's current depth value.
inline void AddQuad(CommandList& list, float x, float y, float w, float h, Color color = Color::White)
{
    PolyBatch* batch = list.GetPolygonBatch(4, 6);
    const uint16_t b = batch->NextVertex();
    const uint8_t depth = list.Graphics().DepthValue();
    batch->AddVertex(x, y, color, depth);
    batch->AddVertex(x + w, y, color, depth);
    batch->AddVertex(x + w, y + h, color, depth);
    batch->AddVertex(x, y + h, color, depth);
    batch->AddTriangle(b, uint16_t(b + 1), uint16_t(b + 2));
    batch->AddTriangle(b, uint16_t(b + 2), uint16_t(b + 3));
}

} // namespace ostra::testing
