#pragma once
// A renderer without OpenGL: it logs every back-end operation the frame runs
// (with the layer, the clip flags, the batch counts, texture sizes, update
// rectangles and pre-pass vertex counts) and hands out made-up texture names.
// The headless seam for renderer tests and benchmarks; the log keeps its
// capacity from frame to frame, so a warm frame allocates nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "render/GraphicsBase.h"

namespace ostra {

enum class BackendOperation {
    CreateTexture,
    DeleteTexture,
    UpdateTextureBytes,
    UpdateTextureFloats,
    UpdateTextureRgba,
    CreateBitmapTexture,
    Initialize,
    DrawCommandList,
    DrawDepthPrepass,
    DisableDepthTest,
    ClearWithQuad,
    CreateFramebuffer,
    DeleteFramebuffer,
    BindFramebuffer,
    DrawShadow,
    DrawBlur,
    DrawComposite,
    DrawDownscale,
};

struct RecordedOperation {
    BackendOperation operation = BackendOperation::Initialize;
    // The layer (or "ClipOutline") of a command list; a framebuffer's role.
    const char* name = "";
    // Depth test and manual clip of a list; clip pass of a pre-pass;
    // filtering of a texture; back buffer of a composite; clear of Initialize.
    bool flag = false;
    bool manualClip = false;
    int polygonBatches = 0;
    int lineBatches = 0;
    int smoothLineBatches = 0;
    int textureRecords = 0;
    int textRecords = 0;
    // Texture name; pre-pass vertex count; framebuffer name; passes of a
    // composite or blur.
    int id = 0;
    // Texture size or update rectangle.
    Rectangle rect;

    std::string Describe() const;
};

class RecordingBackend : public GraphicsBase {
public:
    explicit RecordingBackend(const DpiScaling& dpi, bool offscreen = false);
    ~RecordingBackend() override;

    int CreateTexture(int width, int height, TextureFormat format, bool filter) override;
    void DeleteTexture(int id) override;
    void UpdateTexture(int id, int x, int y, int width, int height, std::span<const uint8_t> data) override;
    void UpdateTexture(int id, int x, int y, int width, int height, std::span<const uint8_t> data,
                       TextureFormat format) override;
    void UpdateTexture(int id, int x, int y, int width, int height, std::span<const float> data) override;
    void UpdateTexture(int id, int x, int y, int width, int height, std::span<const uint32_t> rgba) override;
    int CreateTexture(const SimpleBitmap& bmp, bool filter) override;
    void Initialize(bool clear, Color clearColor) override;
    void DrawCommandList(CommandList* list, bool depthTest, bool manualClip, const char* debugName) override;
    bool DrawDepthPrepass(bool clip, int numVertices) override;
    void DisableDepthTest() override;
    void ClearWithQuad(Color color, bool clearColor, bool clearAlpha) override;
    void CreateFramebuffer(int sx, int sy) override;
    void DeleteFramebuffer() override;
    void BindFramebuffer(int fbo) override;
    void DrawShadow() override;
    void DrawBlur() override;
    void DrawComposite(bool backbuffer) override;
    void DrawDownscale() override;

    // Forgets the operations of the previous frame first.
    void BeginDrawFrame(Rectangle rect, bool clear, Color clearColor, int scaling = 1) override;

    const std::vector<RecordedOperation>& Operations() const { return operations; }
    // One Describe line per operation, from index first on.
    std::string Transcript(size_t first = 0) const;
    void ClearLog() { operations.clear(); }
    // Draw calls the OpenGL back end would issue for the logged operations.
    int DrawCalls() const { return drawCalls; }

    // What the last pre-pass of each kind drew (plain, clipping): per vertex
    // x, y, then the depth and clip bytes.
    struct PrepassGeometry {
        std::vector<float> vertices;
        std::vector<uint8_t> depths;
        std::vector<uint8_t> clipIndices;
    };
    const PrepassGeometry& Prepass(bool clip) const { return prepasses[clip ? 1 : 0]; }
    // The floats of the last float texture upload.
    const std::vector<float>& LastFloatUpload() const { return lastFloatUpload; }

    int ClipRegionTextureName() const { return clipRegionTexture; }
    int ColorOnlyFramebuffer() const { return fboColorOnly; }
    int ColorDepthFramebuffer() const { return fboColorDepth; }

private:
    RecordedOperation& Record(BackendOperation operation);
    const char* FramebufferName(int fbo) const;

    std::vector<RecordedOperation> operations;
    std::array<PrepassGeometry, 2> prepasses;
    std::vector<float> lastFloatUpload;
    int nextName = 1;
    int drawCalls = 0;
};

} // namespace ostra
