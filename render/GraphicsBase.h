#pragma once
// The renderer core. The window calls BeginDrawFrame, lets the control tree
// record into the layers' command lists and push clip regions, and calls
// EndDrawFrame, which runs the passes in a fixed order: clip upload and depth
// pre-pass, the three clipped layers, shadow and blur of what lies below,
// clip outlines, the two overlay layers, and the composite to the window.
// A back end (OpenGL, or the recording one of the tests) implements the
// operations the passes call.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "render/ArrayPool.h"
#include "render/ClipRegion.h"
#include "render/CommandListBatches.h"
#include "render/DpiScaling.h"
#include "render/GraphicsLayer.h"
#include "render/ImageSource.h"
#include "render/RoundedCornerColors.h"
#include "render/RoundedRectangleSides.h"
#include "render/TextureAtlasRef.h"
#include "render/TextureFormat.h"
#include "render/TransformStack.h"
#include "render/vectors/VectorGraphics.h"
#include "render/types/Color.h"
#include "render/types/Rectangle.h"
#include "render/types/RectangleF.h"

namespace ostra {

class CommandList;
class GlyphCache;
class PrimitiveRecorder;
class SimpleBitmap;
class Texture;
class TextureAtlas;

class GraphicsBase {
public:
    // At most this many clip regions per frame: depth values 1 to 255.
    static constexpr int kMaxClipRegions = 255;
    static constexpr int kClipRegionTextureRows = 256;
    static constexpr int kClipRegionTexels = 4;
    static constexpr int kScratchVertices = 1024;
    // 16,384 quads of six indices: 4k, 4k+1, 4k+2, 4k, 4k+2, 4k+3.
    static const std::array<uint16_t, kIndexArrayLength>& QuadIndexArray();

    GraphicsBase(const DpiScaling& dpi, bool offscreen);
    virtual ~GraphicsBase();
    GraphicsBase(const GraphicsBase&) = delete;
    GraphicsBase& operator=(const GraphicsBase&) = delete;

    // The back end's operations.
    virtual int CreateTexture(int width, int height, TextureFormat format, bool filter) = 0;
    virtual void DeleteTexture(int id) = 0;
    // 8-bit single-channel pixels (glyphs).
    virtual void UpdateTexture(int id, int x, int y, int width, int height, std::span<const uint8_t> data) = 0;
    // Byte pixels in the layout of the texture's own format (a GIF frame is
    // three bytes a pixel), where the form above takes single-channel glyphs.
    virtual void UpdateTexture(int id, int x, int y, int width, int height, std::span<const uint8_t> data,
                               TextureFormat format) = 0;
    // Float RGBA pixels.
    virtual void UpdateTexture(int id, int x, int y, int width, int height, std::span<const float> data) = 0;
    // 32-bit pixels, red in the low byte (atlas images).
    virtual void UpdateTexture(int id, int x, int y, int width, int height, std::span<const uint32_t> rgba) = 0;
    virtual int CreateTexture(const SimpleBitmap& bmp, bool filter) = 0;
    virtual void Initialize(bool clear, Color clearColor) = 0;
    virtual void DrawCommandList(CommandList* list, bool depthTest, bool manualClip, const char* debugName) = 0;
    virtual bool DrawDepthPrepass(bool clip, int numVertices) = 0;
    virtual void DisableDepthTest() = 0;
    virtual void ClearWithQuad(Color color, bool clearColor, bool clearAlpha) = 0;
    virtual void CreateFramebuffer(int sx, int sy) = 0;
    virtual void DeleteFramebuffer() = 0;
    virtual void BindFramebuffer(int fbo) = 0;
    virtual void DrawShadow() = 0;
    virtual void DrawBlur() = 0;
    virtual void DrawComposite(bool backbuffer) = 0;
    virtual void DrawDownscale() = 0;

    virtual void BeginDrawFrame(Rectangle rect, bool clear, Color clearColor, int scaling = 1);
    virtual void EndDrawFrame(bool clearAlpha = false);
    // Releases what the renderer created; safe to call twice.
    virtual void Dispose();

    // The layer's list for this frame, created on first request.
    CommandList& GetCommandList(GraphicsLayer layer = GraphicsLayer::Default);
    CommandList& BackgroundCommandList() { return GetCommandList(GraphicsLayer::Background); }
    CommandList& DefaultCommandList() { return GetCommandList(GraphicsLayer::Default); }
    CommandList& ForegroundCommandList() { return GetCommandList(GraphicsLayer::Foreground); }
    CommandList& OverlayCommandList() { return GetCommandList(GraphicsLayer::Overlay); }
    CommandList& OverlayForegroundCommandList() { return GetCommandList(GraphicsLayer::OverlayForeground); }

    // Per clip layer, for this frame: shadows and blurs below 0 and alphas
    // of 1 or more are ignored; a layer takes each kind once.
    void SetLayerShadow(int layer, float shadow);
    void SetLayerBlur(int layer, float blur);
    void SetLayerAlpha(int layer, float alpha);

    uint8_t DepthValue() const { return curDepthValue; }
    int DashSize() const { return dashSize; }
    int LineWidthBias() const { return lineWidthBias; }
    void SetLineBias(int bias) { lineWidthBias = bias; }
    TransformStack& Transform() { return transform; }
    const DpiScaling& Dpi() const { return *dpi; }
    bool IsOffscreen() const { return offscreen; }
    int ScreenWidth() const { return screenRect.width; }
    int ScreenHeight() const { return screenRect.height; }
    Color ClearColor() const { return lastClearColor; }
    float BlurSize() const { return blurSize; }
    int MaxTextureSize() const { return maxTextureSize; }
    bool OwnedByCurrentThread() const { return std::this_thread::get_id() == ownerThreadId; }

    // Pools of batch arrays.
    std::span<float> GetVertexArray() { return vertexArrays.Get(); }
    std::span<float> GetTexCoordArray() { return texCoordArrays.Get(); }
    std::span<uint8_t> GetByteArray() { return byteArrays.Get(); }
    std::span<Color> GetColorArray() { return colorArrays.Get(); }
    std::span<uint16_t> GetIndexArray() { return indexArrays.Get(); }
    void ReleaseVertexArray(std::span<float> a) { vertexArrays.Release(a); }
    void ReleaseTexCoordArray(std::span<float> a) { texCoordArrays.Release(a); }
    void ReleaseByteArray(std::span<uint8_t> a) { byteArrays.Release(a); }
    void ReleaseColorArray(std::span<Color> a) { colorArrays.Release(a); }
    void ReleaseIndexArray(std::span<uint16_t> a) { indexArrays.Release(a); }

    // Interface images. Atlases are built at construction (not for
    // off-screen renderers) from the embedded resources; building again
    // replaces them.
    struct AtlasTextureDesc {
        std::string Name;
        std::string Filename;
        bool NeedsScaling = false;
    };
    static const std::array<std::string_view, 2> AtlasLargeWildcards;
    void BuildTextureAtlases(const ImageSource& source);
    std::string GetScaledFilename(const std::string& name, bool largeVersion, bool& needsScaling) const;
    SimpleBitmap LoadBitmapFromResource(const std::string& filename, bool scale) const;
    virtual std::unique_ptr<TextureAtlas> CreateTextureAtlasFromResources(std::span<const AtlasTextureDesc> descs);
    // The atlas image of that name; none while no atlas holds it.
    virtual TextureAtlasRef GetTextureAtlasRef(std::string_view name) const;
    std::vector<TextureAtlasRef> GetTextureAtlasRefs(std::span<const std::string> names,
                                                     std::string_view prefix = {}) const;
    const std::map<int, std::unique_ptr<TextureAtlas>>& Atlases() const { return atlases; }
    void ClearAtlases();

    // Vector icons by resource file name without prefix and extension; one
    // that fails to parse is skipped with a warning.
    void LoadVectorGraphics(const ImageSource& source);
    const VectorGraphics* GetVectorGraphics(std::string_view name) const;
    const std::map<std::string, VectorGraphics, std::less<>>& AllVectorGraphics() const { return vectorGraphics; }
    std::unique_ptr<Texture> CreateEmptyTexture(int width, int height, TextureFormat format, bool filtering);

    // Glyph textures: a rasterised glyph goes into the first cache with room,
    // or into a new one. Returns the texture name, 0 when even a new cache
    // cannot hold it.
    int CacheGlyph(std::span<const uint8_t> data, int w, int h, float& u0, float& v0, float& u1, float& v1);
    void ClearGlyphCache();
    const std::vector<std::unique_ptr<GlyphCache>>& GlyphCaches() const { return glyphCaches; }

    // Segments of a 90-degree arc of that radius (a circle has four times
    // as many).
    static int GetSubdivisionsForRadius(int radius);

    // Told about every primitive, clip region and layer effect; tests only.
    void SetPrimitiveRecorder(PrimitiveRecorder* r) { recorder = r; }
    PrimitiveRecorder* Recorder() const { return recorder; }

    // Clip regions.
    void PushClipRegion(float x, float y, float width, float height, float ditherAlpha = 1.0f, int radius = 0,
                        RoundedClipRegionOption option = RoundedClipRegionOption::None,
                        RoundedCornerColors colors = RoundedCornerColors(),
                        RoundedRectangleSides sides = RoundedRectangleSides::AllSides, int layer = -1);
    void PopClipRegion();
    Rectangle CurrentClipRegion() const;
    bool HasDitheredParentClipRegion() const;
    std::span<const ClipRegion> ClipRegions() const { return clipRegions; }
    bool AnyDitheredClipRegions() const { return anyDitheredClipRegions; }
    // The rows of the clip-region texture as last uploaded, 16 floats each.
    std::span<const float> ClipRegionTextureRows() const
    {
        return std::span<const float>(clipRegionRows).first(clipRegions.size() * kClipRegionTexels * 4);
    }
    void UpdateClipRegionTexture();
    bool BuildDepthPrepassGeometry(bool clippingPass, int& numVertices);
    void OutlineClipRegions(bool blurred = false);
    bool BuildCompositeDitherGeometry(int width, int height, bool blurred, int dilate, int& numVertices);
    static float SidesToMask(RoundedRectangleSides sides, float ditherAlpha);
    static float ByteToDepth(uint8_t b) { return b / 255.0f * 2.0f - 1.0f; }

    // The renderer's own geometry, written into the scratch arrays.
    void MakeQuad(int x, int y, int width, int height, bool proj = false, bool color = false, bool depth = false);
    void MakeFullScreenTriangle(Color color);
    static Rectangle FlipRectangleY(const Rectangle& rc, int sizeY);
    static RectangleF FlipRectangleY(const RectangleF& rc, int sizeY);
    // Ring offsets of the depth-of-field blur, as (x, y) pairs.
    static std::vector<float> GetDepthOfFieldKernel(int width, int height, float scale, int numRings = 5);

    std::span<const float> ScratchVertices() const { return vtxArray; }
    std::span<const uint8_t> ScratchDepths() const { return depArray; }
    std::span<const uint8_t> ScratchClipIndices() const { return clpArray; }

protected:
    // The construction steps that call the back end: the derived constructor
    // runs them once its own objects exist.
    void InitializeBackendResources();
    // Where the frame's final composite goes: the window's back buffer
    // unless a renderer draws into a target of its own.
    virtual int FinalFramebuffer() const { return 0; }
    virtual bool FinalIsBackBuffer() const { return true; }
    bool HasClipRegions() const { return !clipRegions.empty(); }
    bool AnyLayerShadow() const { return !layerShadow.empty(); }
    bool AnyLayerBlur() const { return !layerBlur.empty(); }

    bool offscreen = false;
    int renderScale = 1;
    int lineWidthBias = 0;
    int dashSize = 2;
    std::array<float, 4> viewportScaleBias{};
    Rectangle screenRect;
    Rectangle screenRectFlip;
    const DpiScaling* dpi;
    TransformStack transform;
    Color lastClearColor;
    uint8_t curDepthValue = 0;
    uint8_t maxDepthValue = 0;
    bool anyDitheredClipRegions = false;
    int maxTextureSize = 0;
    std::thread::id ownerThreadId;
    bool srgb = true;
    float blurSize = 6.0f;

    int fboColorDepth = 0;
    int fboColorOnly = 0;
    int fboBlurAmount = 0;
    int fboBlurTemp = 0;
    int fboResX = 0;
    int fboResY = 0;
    int colorTexture = 0;
    int depthTexture = 0;
    int blurAmountTexture = 0;
    int blurTempTexture = 0;
    int clipRegionTexture = 0;

    std::array<float, 2 * kScratchVertices> vtxArray{};
    std::array<float, 3 * kScratchVertices> texArray{};
    std::array<Color, kScratchVertices> colArray{};
    std::array<uint8_t, kScratchVertices> depArray{};
    std::array<uint8_t, kScratchVertices> dshArray{};
    std::array<uint8_t, kScratchVertices> dstArray{};
    std::array<uint8_t, kScratchVertices> widArray{};
    std::array<uint8_t, kScratchVertices> clpArray{};
    std::array<uint16_t, kScratchVertices> idxArray{};

private:
    using LayerValues = std::vector<std::pair<int, float>>;
    static void SetLayerValue(LayerValues& values, int layer, float value);
    void ResetClipRegions();
    bool CutByRoundedAncestor(const ClipRegion& region) const;
    void WriteClipRegionRow(const ClipRegion& region);

    std::vector<ClipRegion> clipRegions;
    std::vector<int> clipStack;
    // Pushes past the last depth value open no region; their pops still balance.
    int unopenedClipRegions = 0;
    bool clipOverflowReported = false;
    LayerValues layerShadow;
    LayerValues layerBlur;
    LayerValues layerAlpha;
    std::array<float, kClipRegionTextureRows * kClipRegionTexels * 4> clipRegionRows{};
    std::array<bool, kMaxClipRegions> ditherSelected{};

    // The five layers' lists and the clip outlines' list, reused frame after
    // frame; a slot is set while its list is open in the current frame.
    static constexpr int kOutlineList = int(GraphicsLayer::Count);
    std::array<std::unique_ptr<CommandList>, int(GraphicsLayer::Count) + 1> commandListStorage;
    std::array<CommandList*, int(GraphicsLayer::Count)> layerCommandLists{};

    ArrayPool<float, kVertexArrayFloats> vertexArrays;
    ArrayPool<float, kTexCoordArrayFloats> texCoordArrays;
    ArrayPool<uint8_t, kByteArrayLength> byteArrays;
    ArrayPool<Color, kColorArrayLength> colorArrays;
    ArrayPool<uint16_t, kIndexArrayLength> indexArrays;
    bool disposed = false;
    PrimitiveRecorder* recorder = nullptr;

    const ImageSource* images = &ImageSource::Embedded();
    std::map<int, std::unique_ptr<TextureAtlas>> atlases;
    std::vector<std::unique_ptr<GlyphCache>> glyphCaches;
    std::map<std::string, VectorGraphics, std::less<>> vectorGraphics;
};

} // namespace ostra
