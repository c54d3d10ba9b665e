/*
 * Runs a frame independently of the graphics API and leaves the actual drawing to virtual
 * operations. BeginDrawFrame resets the per-frame state, callers then fill command lists and layer
 * values, and EndDrawFrame plays the lists in layer order, releases them and composites. The Make
 * functions write geometry into scratch arrays that are overwritten by the next call, so a back
 * end has to use them at once. Dispose has to run while the derived object still exists, because
 * it calls back-end operations.
 */
#include "render/GraphicsBase.h"

#include "render/PrimitiveRecorder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

#include "render/CommandList.h"
#include "render/TextureAtlas.h"
#include "render/text/GlyphCache.h"

namespace ostra {

namespace {

// Room set aside so that usual frames do not allocate; more layers than this still work, as the
// vectors grow.
constexpr size_t kLayerValueRoom = 32;

} // namespace

// Built once, on first use. Quad 1 gets 4, 5, 6, 4, 6, 7; the last of the 16,384 quads ends at
// vertex 65535, the highest a 16-bit index can reach.
const std::array<uint16_t, kIndexArrayLength>& GraphicsBase::QuadIndexArray()
{
    static const std::array<uint16_t, kIndexArrayLength> indices = [] {
        std::array<uint16_t, kIndexArrayLength> quads{};
        for (int k = 0; k < kIndexArrayLength / 6; k++) {
            const auto base = uint16_t(4 * k);
            const uint16_t quad[] = {base, uint16_t(base + 1), uint16_t(base + 2),
                                     base, uint16_t(base + 2), uint16_t(base + 3)};
            std::copy(std::begin(quad), std::end(quad), quads.begin() + 6 * k);
        }
        return quads;
    }();
    return indices;
}

// Keeps the address of dpi, so the caller's object must outlive the renderer. The thread
// constructing it becomes the one OwnedByCurrentThread tests for.
GraphicsBase::GraphicsBase(const DpiScaling& dpi, bool offscreen)
    : offscreen(offscreen), dpi(&dpi), ownerThreadId(std::this_thread::get_id())
{
    clipRegions.reserve(kMaxClipRegions);
    clipStack.reserve(kMaxClipRegions);
    layerShadow.reserve(kLayerValueRoom);
    layerBlur.reserve(kLayerValueRoom);
    layerAlpha.reserve(kLayerValueRoom);
    // The storage has one slot more than there are layers, for the clip outlines.
    for (auto& list : commandListStorage)
        list = std::make_unique<CommandList>(*this);
    // Whole pixels: a factor of 1.5 gives 9, and 1.25 gives 7.5, which rounds to 8.
    blurSize = float(DpiScaling::RoundToInt(double(dpi.Window() * 6.0f)));
    // Fills the shared table now, so that no frame has to pay for it.
    QuadIndexArray();
}

GraphicsBase::~GraphicsBase() = default;

void GraphicsBase::InitializeBackendResources()
{
    clipRegionTexture = CreateTexture(kClipRegionTexels, kClipRegionTextureRows, TextureFormat::FloatRgba, false);
    if (!offscreen)
        BuildTextureAtlases(ImageSource::Embedded());
    LoadVectorGraphics(ImageSource::Embedded());
}

void GraphicsBase::Dispose()
{
    if (disposed)
        return;
    disposed = true;
    ClearGlyphCache();
    ClearAtlases();
    DeleteFramebuffer();
    if (clipRegionTexture != 0)
        DeleteTexture(clipRegionTexture);
    clipRegionTexture = 0;
}

// The returned list stays open until EndDrawFrame releases it, so a reference must not be kept
// across frames. Count itself is rejected, since it is no layer.
CommandList& GraphicsBase::GetCommandList(GraphicsLayer layer)
{
    const int index = int(layer);
    if (index < 0 || index >= int(GraphicsLayer::Count))
        throw std::out_of_range("no such graphics layer");
    if (!layerCommandLists[index])
        layerCommandLists[index] = commandListStorage[index].get();
    return *layerCommandLists[index];
}

void GraphicsBase::SetLayerValue(LayerValues& values, int layer, float value)
{
    for (const auto& entry : values) {
        // Each caller gives its layer one value per frame.
        assert(entry.first != layer && "a second value for the same layer");
        // Where asserts are compiled out, the first value wins and later ones are dropped.
        if (entry.first == layer)
            return;
    }
    values.emplace_back(layer, value);
}

void GraphicsBase::SetLayerShadow(int layer, float shadow)
{
    // The recorder is told before the filter, so it also sees values that are then ignored. The
    // blur and alpha setters do the same.
    if (recorder)
        recorder->OnLayerEffect(LayerEffect::Shadow, layer, shadow);
    if (shadow >= 0.0f)
        SetLayerValue(layerShadow, layer, shadow);
}

void GraphicsBase::SetLayerBlur(int layer, float blur)
{
    if (recorder)
        recorder->OnLayerEffect(LayerEffect::Blur, layer, blur);
    if (blur >= 0.0f)
        SetLayerValue(layerBlur, layer, blur);
}

void GraphicsBase::SetLayerAlpha(int layer, float alpha)
{
    if (recorder)
        recorder->OnLayerEffect(LayerEffect::Alpha, layer, alpha);
    if (alpha < 1.0f)
        SetLayerValue(layerAlpha, layer, alpha);
}

void GraphicsBase::BeginDrawFrame(Rectangle rect, bool clear, Color clearColor, int scaling)
{
    renderScale = scaling;
    const int width = rect.width * scaling;
    const int height = rect.height * scaling;
    ResetClipRegions();
    screenRect = Rectangle(rect.x, rect.y, width, height);
    screenRectFlip = FlipRectangleY(screenRect, height);
    transform.SetIdentity();
    curDepthValue = maxDepthValue = 0;
    lastClearColor = clearColor;
    anyDitheredClipRegions = false;
    layerShadow.clear();
    layerBlur.clear();
    layerAlpha.clear();
    // Maps pixels to clip space with y pointing down: at width 1600, x 0 becomes -1 and x 1600
    // becomes 1, while y 0 becomes 1.
    viewportScaleBias = {2.0f / float(width), -2.0f / float(height), -1.0f, 1.0f};
    // The size is stored here rather than by the back end, and an unchanged size reuses the
    // framebuffer.
    if (width != fboResX || height != fboResY || fboColorDepth == 0) {
        DeleteFramebuffer();
        CreateFramebuffer(width, height);
        fboResX = width;
        fboResY = height;
    }
    BindFramebuffer(fboColorDepth);
    Initialize(clear, clearColor);
}

// The depth work comes first, because the clipped layers are tested against it. Shadow and blur
// run on reaching the overlay, when the layers below are complete and nothing of the overlay has
// been drawn.
void GraphicsBase::EndDrawFrame(bool clearAlpha)
{
    const bool clipped = HasClipRegions();
    if (clipped) {
        UpdateClipRegionTexture();
        // Both passes build into the same scratch geometry, so each is drawn before the next is
        // built.
        for (bool clippingPass : {false, true}) {
            int numVertices = 0;
            if (BuildDepthPrepassGeometry(clippingPass, numVertices))
                DrawDepthPrepass(clippingPass, numVertices);
        }
    } else {
        DisableDepthTest();
    }

    for (int i = 0; i < int(GraphicsLayer::Count); i++) {
        if (i == int(GraphicsLayer::Overlay)) {
            // Colour only from here on, so the passes can read the depth.
            BindFramebuffer(fboColorOnly);
            if (AnyLayerShadow())
                DrawShadow();
            if (AnyLayerBlur()) {
                OutlineClipRegions(true);
                DrawBlur();
            }
            OutlineClipRegions(false);
        }
        if (CommandList* list = layerCommandLists[i]) {
            // Depth testing is on just for layers below the overlay, and only if the frame has
            // clip regions; overlays are never cut by them.
            DrawCommandList(list, clipped && i < int(GraphicsLayer::Overlay), false, kGraphicsLayerNames[i]);
            list->Release();
            // An empty slot makes the next GetCommandList open the list afresh.
            layerCommandLists[i] = nullptr;
        }
    }

    if (clearAlpha)
        ClearWithQuad(Color::White, false, true);
    BindFramebuffer(FinalFramebuffer());
    DrawComposite(FinalIsBackBuffer());
}

// Grows by one segment per three pixels, within 3 to 12: radius 8 gives 3, 12 gives 5, and 33 or
// more gives 12.
int GraphicsBase::GetSubdivisionsForRadius(int radius) { return std::clamp(radius / 3 + 1, 3, 12); }

// Corners run top left, top right, bottom right, bottom left, the order QuadIndexArray expects.
// Arrays whose flag is false keep what an earlier call left there.
void GraphicsBase::MakeQuad(int x, int y, int width, int height, bool proj, bool color, bool depth)
{
    const float x0 = float(x), y0 = float(y), x1 = float(x + width), y1 = float(y + height);
    const float corners[] = {x0, y0, x1, y0, x1, y1, x0, y1};
    std::copy(std::begin(corners), std::end(corners), vtxArray.begin());
    // The top edge gets v = 1, because GL's texture rows count from the bottom.
    const float uvs[] = {0, 1, 1, 1, 1, 0, 0, 0};
    const int stride = proj ? 3 : 2;
    for (int i = 0; i < 4; i++) {
        texArray[i * stride] = uvs[2 * i];
        texArray[i * stride + 1] = uvs[2 * i + 1];
        if (proj)
            texArray[i * stride + 2] = 1.0f;
    }
    if (color)
        std::fill_n(colArray.begin(), 4, Color(0xFFFFFFFFu));
    if (depth)
        std::fill_n(depArray.begin(), 4, uint8_t(0));
}

void GraphicsBase::MakeFullScreenTriangle(Color color)
{
    const float w = float(screenRect.width), h = float(screenRect.height);
    // One triangle that covers the whole screen: for 100 by 50 the corners are (-100, 0), (200, 0)
    // and (200, 150), and the slanted edge passes exactly through (0, 50).
    const float corners[] = {-w, 0, 2 * w, 0, 2 * w, 3 * h};
    std::copy(std::begin(corners), std::end(corners), vtxArray.begin());
    std::fill_n(colArray.begin(), 3, color);
    std::fill_n(depArray.begin(), 3, uint8_t(0));
    std::fill_n(dshArray.begin(), 3, uint8_t(0));
    idxArray[0] = 0;
    idxArray[1] = 1;
    idxArray[2] = 2;
}

Rectangle GraphicsBase::FlipRectangleY(const Rectangle& rc, int sizeY)
{
    return Rectangle(rc.x, sizeY - rc.y - rc.height, rc.width, rc.height);
}

RectangleF GraphicsBase::FlipRectangleY(const RectangleF& rc, int sizeY)
{
    return RectangleF(rc.x, float(sizeY) - rc.y - rc.height, rc.width, rc.height);
}

std::vector<float> GraphicsBase::GetDepthOfFieldKernel(int width, int height, float scale, int numRings)
{
    std::vector<float> offsets;
    // Ring i holds 6 * i evenly spaced points, and the centre is left out. Five rings give 6 + 12
    // + 18 + 24 = 60 points, or 120 floats; numRings of 1 or less gives none.
    for (int i = 1; i < numRings; i++) {
        for (int j = 0; j < 6 * i; j++) {
            const double angle = 2.0 * M_PI * j / (6.0 * i);
            // Dividing by the size turns pixels into texture units: at width 1000 and scale 2, the
            // first point of ring 4 has x = 0.008.
            offsets.push_back(float(std::cos(angle) * i / width * scale));
            offsets.push_back(float(std::sin(angle) * i / height * scale));
        }
    }
    return offsets;
}

} // namespace ostra
