#pragma once
// The OpenGL back end of the renderer: vertex arrays, streaming buffers and
// programs, the frame textures and their four framebuffers, and the passes
// (depth pre-pass, layers, shadow, blur, composite) that GraphicsBase orders.
// Needs a current context with the entry points loaded (GL::StaticInitialize).
#include <array>
#include <span>
#include <string>
#include <vector>

#include "render/GraphicsBase.h"
#include "render/gl/GL.h"
#include "render/gl/ShaderPrograms.h"
#include "render/gl/ShaderSource.h"

namespace ostra {

class Graphics : public GraphicsBase {
public:
    static constexpr int kProgramCount = 19;

    explicit Graphics(const DpiScaling& dpi, bool offscreen = false);
    ~Graphics() override;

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
    // Draws the frame texture through the pass-through composite into the
    // bound framebuffer (at whatever viewport is set). Nothing calls it.
    void DrawDownscale() override;
    void Dispose() override;

    // A bokeh blur of a texture region that grows from blurStartY downwards.
    // Nothing calls it.
    void DrawDepthOfField(int textureId, int x, int y, int width, int height, int blurStartY, float blurScale = 2.0f);

    // Builds the 19 program records for the given GLSL dialect, replacing
    // any built before.
    void InitializeShaders(const GlslTarget& target);
    unsigned CompileShader(const std::string& resourceName, ShaderStage type, std::span<const std::string> defines,
                           std::vector<std::string>& attributes);
    unsigned CompileAndLinkProgram(const std::string& resourceName, std::span<const std::string> defines = {});

    // The GLSL dialect the programs were built for (follows the context).
    const GlslTarget& ShaderTarget() const { return glslTarget; }
    // The program names in the order they are built; 0 for one that failed.
    std::array<unsigned, kProgramCount> Programs() const;
    bool ProgramsReady() const;
    bool IsIntel() const { return intel; }
    // The clear path of vendors whose colour clears are unreliable, on any
    // GPU (for comparing the two).
    void SetIntel(bool value) { intel = value; }

    GLenum GetGLTextureFormat(TextureFormat format) const;
    GLint GetGLInternalTextureFormat(TextureFormat format) const;

protected:
    // One quad of a whole texture at (0, 0), width x height pixels, through
    // the image program with white vertices and depth 0.
    void DrawImageQuad(int texture, int width, int height, const std::array<float, 4>& scaleBias);

private:
    void BindAndUpdateVertexBuffer(GLuint buffer, std::span<const float> data, int count, int attribute,
                                   int components);
    void BindAndUpdateColorBuffer(GLuint buffer, std::span<const Color> data, int count, int attribute);
    void BindAndUpdateByteBuffer(GLuint buffer, std::span<const uint8_t> data, int count, int attribute,
                                 bool normalized, bool isSigned = false);
    void BindAndUpdateShortBuffer(GLuint buffer, std::span<const uint16_t> data, int count, int attribute);
    void BindAndUpdateIndexBuffer(GLuint buffer, std::span<const uint16_t> data, int count);
    void BindTextureUnit(int unit, int texture, int uniform);
    void SetFrameUniforms(int scaleBias, int invTextureSize);
    void DrawFullFrameQuad();
    void DrawPolygonBatches(CommandList& list, bool manualClip);
    void DrawLineBatches(CommandList& list, bool manualClip);
    void DrawSmoothLineBatches(CommandList& list, bool manualClip);
    void DrawQuadRecords(std::span<QuadDrawData*> records, int texComponents);
    void DrawImages(CommandList& list);
    void DrawTexts(CommandList& list);
    void SetManualClipUniforms(int invTextureSize, int clipRegionTex, int depthTex);
    void DrawDitherResolve(GLuint target, CompositePermutation permutation, int sourceTexture, bool blurred,
                           int dilate);
    void DeletePrograms();

    bool intel = false;
    GlslTarget glslTarget;
    bool disposedGL = false;
    GLuint depthVao = 0, polyVao = 0, lineVao = 0, lineSmoothVao = 0, bmpVao = 0, textVao = 0, shadowVao = 0,
           blurVao = 0, compositeVao = 0, dofVao = 0;
    int currentFbo = 0;
    GLuint vertexBuffer = 0, colorBuffer = 0, dashBuffer = 0, texCoordBuffer = 0, lineDistBuffer = 0,
           lineWidthBuffer = 0, indexBuffer = 0, depthBuffer = 0, clipRegionBuffer = 0, quadIdxBuffer = 0;

    DepthProgram depthProgram, depthClipProgram;
    PolyProgram polyProgram, polyClipProgram;
    LineProgram lineProgram, lineClipProgram;
    LineSmoothProgram lineSmoothProgram, lineSmoothClipProgram;
    BitmapProgram bmpProgram;
    TextProgram textProgram;
    ShadowProgram shadowProgram;
    BlurAmountProgram blurAmountProgram;
    BlurProgram blurHorizontalProgram, blurVerticalProgram;
    std::array<CompositeProgram, 4> compositePrograms;
    DofProgram dofProgram;
    std::vector<QuadDrawData*> quadRecords;
};

} // namespace ostra
