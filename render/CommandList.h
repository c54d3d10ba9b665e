#pragma once
// The recorder every control draws through: one per draw layer and frame.
// Each operation turns its primitive into vertices at once and appends them
// to the batch of its kind; the back end draws all polygon batches, then the
// lines, the smooth lines, the images and the texts, whatever the call order.
#include <cstdint>
#include <span>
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
#include "render/types/Rectangle.h"
#include "render/types/RectangleF.h"

namespace ostra {

class GraphicsBase;
class VectorGraphics;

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
    bool HasAnyTexts() const { return !texts.empty() || !textDrawData.empty(); }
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
    // Turns the queued images into quad records, textures in first-use order.
    std::vector<TextureDrawData>& GetTextureDrawData();
    // Lays out the texts queued since the last call into new records first.
    std::vector<TextDrawData>& GetTextDrawData();
    void QueueTextureDrawData(TextureDrawData data) { textureDrawData.push_back(std::move(data)); }
    void QueueTextDrawData(TextDrawData data) { textDrawData.push_back(std::move(data)); }

    // Returns every batch array to the pools and forgets what was recorded.
    void Release();

    // Lines and rectangle outlines. Widths get the renderer's line-width
    // bias and are never scaled by the transform.
    void DrawLine(float x0, float y0, float x1, float y1, Color color, int width = 1, bool smooth = false,
                  bool dash = false);
    void DrawLine(std::span<const float> points, Color color, int width = 1, bool smooth = false, bool miter = false);
    void DrawLine(const std::vector<float>& points, Color color, int width = 1, bool smooth = false,
                  bool miter = false);
    void DrawGeometry(std::span<const float> points, Color color, int width = 1, bool smooth = false,
                      bool close = true, bool miter = false);
    void DrawRectangle(float x0, float y0, float x1, float y1, Color color, int width = 1, bool smooth = false,
                       bool miter = false);
    void DrawRectangle(const Rectangle& r, Color color, int width = 1, bool smooth = false, bool miter = false);
    void DrawRectangle(const RectangleF& r, Color color, int width = 1, bool smooth = false, bool miter = false);
    // The segment writers, over transformed points and an effective width.
    void DrawLineInternal(float x0, float y0, float x1, float y1, Color color, bool dash);
    void DrawThickLineInternal(float x0, float y0, float x1, float y1, Color color, int width, bool miter, bool dash);
    void DrawThickSmoothLineInternal(float x0, float y0, float x1, float y1, Color color, int width, bool miter);
    uint8_t EncodeDashPattern(float x0, float x1, float y0, float y1) const;

    // An anti-aliased polyline joined at its corners, with optional soft caps.
    void DrawNiceSmoothLine(std::span<const float> points, Color color, int width = 2, bool highQualityCorners = true,
                            bool smoothTipStart = false, bool smoothTipEnd = false);

    // Fills.
    void FillRectangle(float x0, float y0, float x1, float y1, Color color);
    void FillRectangle(const Rectangle& r, Color color);
    void FillRectangle(const RectangleF& r, Color color);
    void FillRectangleGradient(float x0, float y0, float x1, float y1, Color color0, Color color1, bool vertical,
                               float gradientSize);
    void FillRectangleGradient(const Rectangle& r, Color color0, Color color1, bool vertical, int gradientSize);
    void FillRectangleGradient(const RectangleF& r, Color color0, Color color1, bool vertical, int gradientSize);
    void FillAndDrawRectangle(float x0, float y0, float x1, float y1, Color fillColor, Color lineColor, int width = 1,
                              bool smooth = false, bool miter = false);
    void FillAndDrawRectangle(const Rectangle& r, Color fillColor, Color lineColor, int width = 1, bool smooth = false,
                              bool miter = false);
    void FillAndDrawRectangle(const RectangleF& r, Color fillColor, Color lineColor, int width = 1,
                              bool smooth = false, bool miter = false);
    void FillAndDrawRectangleGradient(float x0, float y0, float x1, float y1, Color fillColor0, Color fillColor1,
                                      Color lineColor, bool vertical, int gradientSize, int width = 1,
                                      bool smooth = false, bool miter = false);
    void FillAndDrawRectangleGradient(const Rectangle& r, Color fillColor0, Color fillColor1, Color lineColor,
                                      bool vertical, int gradientSize, int width = 1, bool smooth = false);
    void FillAndDrawRectangleGradient(const RectangleF& r, Color fillColor0, Color fillColor1, Color lineColor,
                                      bool vertical, int gradientSize, int width = 1, bool smooth = false);
    void FillGeometry(std::span<const float> geo, Color color, bool smooth = false);
    void FillGeometryGradient(std::span<const float> geo, Color color0, Color color1, int gradientSize,
                              bool smooth = false);
    void FillAndDrawGeometry(std::span<const float> geo, Color fillColor, Color lineColor, int lineWidth = 1,
                             bool smooth = false);
    // A convex polygon, with a vertical gradient over the points' own y.
    void FillGeometryInternal(std::span<const float> points, Color color0, Color color1, int gradientSize,
                              bool smooth = false);
    void FillAreaBelowCurve(std::span<const float> curve, float bottomY, Color color, bool smooth = false);
    void FillTriangleMesh(const std::vector<float>& vertices, const std::vector<Color>& colors,
                          const std::vector<uint16_t>& indices, Color tint);
    void FillClipRegion(Color color);

    // Rounded rectangles and circles, from the shape caches.
    void FillRoundedRectangle(float x0, float y0, float x1, float y1, int radius, Color color,
                              RoundedRectangleSides sides = RoundedRectangleSides::AllSides, bool smooth = false);
    void FillRoundedRectangle(const Rectangle& r, int radius, Color color,
                              RoundedRectangleSides sides = RoundedRectangleSides::AllSides, bool smooth = false);
    void FillRoundedRectangle(const RectangleF& r, int radius, Color color,
                              RoundedRectangleSides sides = RoundedRectangleSides::AllSides, bool smooth = false);
    void ConditionalFillRoundedRectangle(float x0, float y0, float x1, float y1, int radius, Color color);
    void ConditionalFillRoundedRectangle(const Rectangle& r, int radius, Color color);
    void FillRoundedRectangleCap(float x0, float y0, float x1, float y1, int radius, int clip, Color color,
                                 RoundedRectangleSides sides);
    void FillRoundedRectangleCap(const Rectangle& r, int radius, int clip, Color color, RoundedRectangleSides sides);
    void AntiAliasRoundedRectangleCorners(float x0, float y0, float x1, float y1, int radius,
                                          const RoundedCornerColors& colors,
                                          RoundedRectangleSides sides = RoundedRectangleSides::AllSides,
                                          bool flipAlpha = false);
    void DrawRoundedRectangle(float x0, float y0, float x1, float y1, int radius, int width, Color color,
                              RoundedRectangleSides sides = RoundedRectangleSides::AllSides);
    void DrawRoundedRectangle(const Rectangle& r, int radius, int width, Color color,
                              RoundedRectangleSides sides = RoundedRectangleSides::AllSides);
    void ConditionalDrawRoundedRectangle(float x0, float y0, float x1, float y1, int radius, int width, Color color);
    void ConditionalDrawRoundedRectangle(const Rectangle& r, int radius, int width, Color color);
    void FillAndDrawRoundedRectangle(float x0, float y0, float x1, float y1, int radius, Color fillColor,
                                     Color lineColor, RoundedRectangleSides sides = RoundedRectangleSides::AllSides);
    void FillAndDrawRoundedRectangle(const Rectangle& r, int radius, Color fillColor, Color lineColor,
                                     RoundedRectangleSides sides = RoundedRectangleSides::AllSides);
    void ConditionalFillAndDrawRoundedRectangle(float x0, float y0, float x1, float y1, int radius, Color fillColor,
                                                Color lineColor,
                                                RoundedRectangleSides sides = RoundedRectangleSides::AllSides);
    void ConditionalFillAndDrawRoundedRectangle(const Rectangle& r, int radius, Color fillColor, Color lineColor,
                                                RoundedRectangleSides sides = RoundedRectangleSides::AllSides);
    void FillCircle(float x, float y, int radius, Color color, bool smooth = true);
    void DrawCircle(float x, float y, int radius, int width, Color color);
    void FillAndDrawCircle(float x, float y, int radius, int lineWidth, Color fillColor, Color lineColor);

    // A single line of text, laid out when the back end asks for the text
    // hand-over records (see GetTextDrawData).
    void DrawText(std::string_view text, const Font* font, float x, float y, Color color, int flags = TextLeft,
                  float width = 0.0f, float height = 0.0f, float clipMinX = 0.0f, float clipMaxX = 0.0f);
    const std::vector<TextInstance>& QueuedTexts() const { return texts; }

    // Images. An all-zero tint draws the image unchanged (white).
    void DrawTexture(const Texture& bmp, float x, float y, float width, float height, float u0 = 0.0f,
                     float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f, int flags = TextureFlagsDefault,
                     Color tint = Color());
    void DrawTexture(const Texture& bmp, float x, float y, Color tint = Color());
    void DrawTextureScaled(const Texture& bmp, float x, float y, float sx, float sy, bool flip);
    void DrawTextureCentered(const Texture& bmp, float x, float y, float width, float height, Color tint = Color());
    void DrawTextureAtlas(const TextureAtlasRef& image, float x, float y, float scale = 1.0f, Color tint = Color());
    void DrawTextureAtlasCentered(const TextureAtlasRef& image, float x, float y, float width, float height,
                                  float scale = 1.0f, Color tint = Color());
    void DrawTextureAtlasCentered(const TextureAtlasRef& image, const Rectangle& rect, float scale = 1.0f,
                                  Color tint = Color());
    // Centred on the point (x, y).
    void DrawTextureAtlasCentered(const TextureAtlasRef& image, float x, float y, float scale = 1.0f,
                                  Color tint = Color());
    void DrawTextureAtlasCenteredVertically(const TextureAtlasRef& image, float x, float y, float height,
                                            float scale = 1.0f, Color tint = Color());
    // A vector icon placed at (x, y) and scaled; an unknown name draws nothing.
    void DrawVectorGraphics(const VectorGraphics& v, Color tint, float x, float y, float scale = 1.0f);
    void DrawVectorGraphics(std::string_view name, Color tint, float x, float y, float scale = 1.0f);

private:
    void Notify(int kind, float x0, float y0, float x1, float y1, Color color, std::string_view text = {});
    void WriteRectangle(float x0, float y0, float x1, float y1, Color color);
    void WriteRectangleOutline(float x0, float y0, float x1, float y1, Color color, int width, bool smooth,
                               bool miter);
    void WriteRoundedRectangle(float x0, float y0, float x1, float y1, int radius, Color color,
                               RoundedRectangleSides sides, bool smooth);
    void WriteRoundedOutline(float x0, float y0, float x1, float y1, int radius, int width, Color color,
                             RoundedRectangleSides sides);
    void WriteCircle(float x, float y, int radius, Color color, bool smooth);
    void WriteSegment(float x0, float y0, float x1, float y1, Color color, int width, bool smooth, bool miter,
                      bool dash);
    void WritePolyline(std::span<const float> points, Color color, int width, bool smooth, bool miter);
    void LayOutTexts();
    void BuildTextureDrawData();

    GraphicsBase* graphics;
    TransformStack* xform;
    std::vector<PolyBatch> polyBatches;
    std::vector<LineBatch> lineBatches;
    std::vector<LineSmoothBatch> lineSmoothBatches;
    bool hasPolyBatches = false;
    bool hasLineBatches = false;
    bool hasLineSmoothBatches = false;
    std::vector<TextInstance> texts;
    // Queued images grouped by texture, in order of first use.
    std::vector<std::pair<const Texture*, std::vector<TextureInstance>>> textures;
    std::vector<TextureDrawData> textureDrawData;
    std::vector<TextDrawData> textDrawData;
};

} // namespace ostra
