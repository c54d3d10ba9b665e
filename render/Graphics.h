#pragma once
// The window's renderer, reduced for now to the frame brackets: a frame is
// drawn into an sRGB colour texture in linear light and composited to the
// window with conversion back to sRGB. Command lists, clip regions and the
// effect passes come on top of this.
#include <string>

#include "render/TransformStack.h"
#include "render/gl/ShaderSource.h"
#include "render/types/Color.h"
#include "render/types/Rectangle.h"

namespace ostra {

class Graphics {
public:
    // Needs a current context with the entry points loaded (GL::StaticInitialize).
    explicit Graphics(bool offscreen = false);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void BeginDrawFrame(Rectangle rect, bool clear, Color clearColor, int scaling = 1);
    void EndDrawFrame(bool clearAlpha = false);
    // Releases every GL object; safe to call twice.
    void Dispose();

    bool IsOffscreen() const { return offscreen; }
    // Pixels added to line widths by the command lists.
    int LineWidthBias() const { return lineWidthBias; }
    void SetLineBias(int bias) { lineWidthBias = bias; }
    TransformStack& Transform() { return transform; }
    Color ClearColor() const { return lastClearColor; }
    int ScreenWidth() const { return screenRect.width; }
    int ScreenHeight() const { return screenRect.height; }
    // The GLSL dialect the programs were built for (follows the context).
    const GlslTarget& ShaderTarget() const { return glslTarget; }
    // False when the composite program failed to build (see the log).
    bool ProgramsReady() const { return compositeProgram != 0; }

private:
    // Colour arithmetic in linear light with sRGB storage, always.
    static constexpr bool srgb = true;

    void CreateFramebuffer(int width, int height);
    void DeleteFramebuffer();
    void BindFramebuffer(unsigned fbo);
    void Initialize(bool clear, Color clearColor);
    void DrawComposite();

    bool offscreen = false;
    int lineWidthBias = 0;
    TransformStack transform;
    GlslTarget glslTarget;
    Rectangle screenRect;
    Rectangle screenRectFlip;
    Color lastClearColor;
    int renderScale = 1;
    bool disposed = false;

    unsigned fboColorDepth = 0;
    unsigned colorTexture = 0;
    unsigned depthTexture = 0;
    int fboResX = 0;
    int fboResY = 0;

    unsigned compositeProgram = 0;
    int compositeScaleBiasUniform = -1;
    int compositeTextureUniform = -1;
    int compositeInvTextureSizeUniform = -1;
    unsigned compositeVao = 0;
    unsigned vertexBuffer = 0;
};

// (x, sizeY - y - height, width, height): GL's rows count from the bottom.
Rectangle FlipRectangleY(const Rectangle& rc, int sizeY);

} // namespace ostra
