#pragma once
// The recorder every control draws through: one per draw layer and frame.
// Each operation turns its primitive into vertices at once and appends them
// to the batch of its kind; the back end draws all polygon batches, then the
// lines, the smooth lines, the images and the texts, whatever the call order.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "render/ClipRegion.h"
#include "render/CommandListBatches.h"
#include "render/RoundedCornerColors.h"
#include "render/RoundedRectangleSides.h"
#include "render/TextFlags.h"
#include "render/TextureAtlasRef.h"
#include "render/TransformStack.h"
#include "render/types/Color.h"

namespace ostra {

class GraphicsBase;

class CommandList {
public:
    explicit CommandList(GraphicsBase& graphics);
    CommandList(const CommandList&) = delete;
    CommandList& operator=(const CommandList&) = delete;

    TransformStack& Transform() { return *xform; }
    GraphicsBase& Graphics() { return *graphics; }

    bool HasAnyPolygons() const { return hasPolyBatches; }
    bool HasAnyLines() const { return hasLineBatches; }
    bool HasAnySmoothLines() const { return hasLineSmoothBatches; }
    bool HasAnyTexts() const { return hasTexts || !textDrawData.empty(); }
    bool HasAnyTextures() const { return !textures.empty() || !textureDrawData.empty(); }
    bool HasAnything() const;

    void PushTranslation(float x, float y) { xform->PushTranslation(x, y); }
    void PushTransform(float tx, float ty, float sx, float sy) { xform->PushTransform(tx, ty, sx, sy); }
    void PopTransform() { xform->PopTransform(); }

    void PushClipRegion(float x, float y, float width, float height, float ditherAlpha = 1.0f, int radius = 0,
                        RoundedClipRegionOption option = RoundedClipRegionOption::None, Color color = Color(),
                        RoundedRectangleSides sides = RoundedRectangleSides::AllSides, int layer = -1);
    void PopClipRegion();

    // The batch the next primitive goes into. A batch is reused only while
    // its count plus the need stays strictly below its capacity; a primitive
    // bigger than a whole batch gets none (it is dropped with a warning).
    PolyBatch* GetPolygonBatch(int numVtxNeeded, int numIdxNeeded);
    LineBatch* GetLineBatch(int numVtxNeeded);
    LineSmoothBatch* GetLineSmoothBatch(int numVtxNeeded, int numIdxNeeded);

    const std::vector<PolyBatch>& GetPolygonDrawData() const { return polyBatches; }
    const std::vector<LineBatch>& GetLineDrawData() const { return lineBatches; }
    const std::vector<LineSmoothBatch>& GetSmoothLineDrawData() const { return lineSmoothBatches; }

    // The hand-over records of images and text. The image and text
    // operations build theirs from their queued instances; records queued
    // here are drawn as they are. Each is released by the back end.
    std::vector<TextureDrawData>& GetTextureDrawData() { return textureDrawData; }
    std::vector<TextDrawData>& GetTextDrawData() { return textDrawData; }
    void QueueTextureDrawData(TextureDrawData data) { textureDrawData.push_back(std::move(data)); }
    void QueueTextDrawData(TextDrawData data) { textDrawData.push_back(std::move(data)); }

    // Returns every batch array to the pools and forgets what was recorded.
    void Release();

    // Rounded shapes (filled in by the shape operations).
    void AntiAliasRoundedRectangleCorners(float x0, float y0, float x1, float y1, int radius,
                                          const RoundedCornerColors& colors, RoundedRectangleSides sides,
                                          bool flipAlpha);
    void DrawRoundedRectangle(float x0, float y0, float x1, float y1, int radius, int width, Color color,
                              RoundedRectangleSides sides);

    // The primitives controls draw with, in the current translated
    // coordinates (see CommandListPrimitives.cpp).
    void FillRectangle(float x0, float y0, float x1, float y1, Color color);
    void DrawRectangle(float x0, float y0, float x1, float y1, Color color, float width = 1.0f);
    void FillRoundedRectangle(float x0, float y0, float x1, float y1, int radius, Color color,
                              RoundedRectangleSides sides = RoundedRectangleSides::AllSides);
    void FillAndDrawRoundedRectangle(float x0, float y0, float x1, float y1, int radius, Color fillColor,
                                     Color lineColor, RoundedRectangleSides sides = RoundedRectangleSides::AllSides);
    void FillClipRegion(Color color);
    void FillCircle(float x, float y, float radius, Color color, bool smooth = true);
    void DrawLine(float x0, float y0, float x1, float y1, Color color, float width = 1.0f, bool smooth = false);
    void DrawText(std::string_view text, const Font* font, float x, float y, Color color, int flags = TextLeft,
                  float width = 0.0f, float height = 0.0f);
    void DrawTextureAtlas(const TextureAtlasRef& image, float x, float y, float scale, Color tint);
    void DrawTextureAtlasCentered(const TextureAtlasRef& image, float x, float y, float width, float height,
                                  float scale, Color tint);

private:
    GraphicsBase* graphics;
    TransformStack* xform;
    std::vector<PolyBatch> polyBatches;
    std::vector<LineBatch> lineBatches;
    std::vector<LineSmoothBatch> lineSmoothBatches;
    bool hasPolyBatches = false;
    bool hasLineBatches = false;
    bool hasLineSmoothBatches = false;
    bool hasTexts = false;
    std::vector<TextInstance> texts;
    // Queued images grouped by texture, in order of first use.
    std::vector<std::pair<const Texture*, std::vector<TextureInstance>>> textures;
    std::vector<TextureDrawData> textureDrawData;
    std::vector<TextDrawData> textDrawData;
};

} // namespace ostra
