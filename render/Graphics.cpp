/*
 * Brackets a frame in OpenGL: drawing goes into a colour and a depth texture, and a textured quad
 * then copies the colour to the default framebuffer. BeginDrawFrame fixes the pixel size, rebuilds
 * the textures when it changes and sets the GL state; EndDrawFrame switches back to the window and
 * composites. They must run in that order, since DrawComposite reads the rectangles and the
 * texture the first one set up. Construction and disposal issue GL calls too, so the context has
 * to be current for both.
 */
#include "render/Graphics.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "render/gl/CompositeShader.h"
#include "render/gl/GL.h"

namespace ostra {

namespace {

GlslTarget QueryGlslTarget(bool srgb)
{
    GlslTarget target;
    GL::GetIntegerv(GL_MAJOR_VERSION, &target.major);
    GL::GetIntegerv(GL_MINOR_VERSION, &target.minor);
    target.es3 = GL::IsOpenGLES3();
    const auto* vendor = reinterpret_cast<const char*>(GL::GetString(GL_VENDOR));
    // GetString can return null; the vendor then counts as empty and intel stays false.
    std::string lowered = vendor ? vendor : "";
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which
    // would be undefined.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    target.intel = lowered.find("intel") != std::string::npos;
    target.srgb = srgb;
    return target;
}

unsigned CreateFrameTexture(int width, int height, GLint internalFormat, GLenum format, GLenum type)
{
    GLuint texture = 0;
    GL::GenTextures(1, &texture);
    GL::BindTexture(GL_TEXTURE_2D, texture);
    // Just level 0 is allocated, and GL's default minifying filter expects mipmaps, so without
    // this setting the texture would be incomplete.
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GL::TexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
    return texture;
}

} // namespace

// With sizeY 600, a rectangle at y 10 of height 50 lands at 540; flipping it again gives 10 back.
Rectangle FlipRectangleY(const Rectangle& rc, int sizeY) { return Rectangle(rc.x, sizeY - rc.y - rc.height, rc.width, rc.height); }

Graphics::Graphics(bool offscreen) : offscreen(offscreen), glslTarget(QueryGlslTarget(srgb))
{
    GL::GenVertexArrays(1, &compositeVao);
    GL::GenBuffers(1, &vertexBuffer);
    compositeProgram = CompileAndLinkProgram(glslTarget, kCompositeShader,
                                             std::initializer_list<std::string>{"BACKBUFFER 1"});
    // A failed build leaves the program at 0 and the locations at -1, and DrawComposite then
    // returns early.
    if (compositeProgram != 0) {
        compositeScaleBiasUniform = GL::GetUniformLocation(compositeProgram, "screenScaleBias");
        compositeTextureUniform = GL::GetUniformLocation(compositeProgram, "tex");
        compositeInvTextureSizeUniform = GL::GetUniformLocation(compositeProgram, "invTextureSize");
    }
}

Graphics::~Graphics() { Dispose(); }

void Graphics::Dispose()
{
    if (disposed)
        return;
    disposed = true;
    DeleteFramebuffer();
    GL::DeleteBuffers(1, &vertexBuffer);
    GL::DeleteVertexArrays(1, &compositeVao);
    if (compositeProgram != 0)
        GL::DeleteProgram(compositeProgram);
    // With the names at 0, ProgramsReady turns false and DrawComposite does nothing after
    // disposal.
    vertexBuffer = compositeVao = compositeProgram = 0;
}

void Graphics::BeginDrawFrame(Rectangle rect, bool clear, Color clearColor, int scaling)
{
    renderScale = scaling;
    const int width = rect.width * scaling;
    const int height = rect.height * scaling;
    screenRect = Rectangle(rect.x, rect.y, width, height);
    screenRectFlip = FlipRectangleY(screenRect, height);
    transform.SetIdentity();
    lastClearColor = clearColor;
    // An 800 by 600 rectangle at scaling 2 needs 1600 by 1200 textures, which are kept from frame
    // to frame while that size holds. A zero framebuffer name covers the first frame.
    if (width != fboResX || height != fboResY || fboColorDepth == 0) {
        DeleteFramebuffer();
        CreateFramebuffer(width, height);
    }
    // Initialize clears whatever is bound, so the frame's own framebuffer has to be bound first.
    BindFramebuffer(fboColorDepth);
    Initialize(clear, clearColor);
}

void Graphics::EndDrawFrame(bool clearAlpha)
{
    GL::DepthFunc(GL_ALWAYS);
    if (clearAlpha) {
        // With just alpha writable, the clear makes the frame opaque and leaves the drawn colours
        // alone. The mask must be opened again afterwards, or the composite would lose its colour.
        GL::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        GL::ClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        GL::Clear(GL_COLOR_BUFFER_BIT);
        GL::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    BindFramebuffer(0);
    DrawComposite();
}

void Graphics::CreateFramebuffer(int width, int height)
{
    colorTexture = CreateFrameTexture(width, height, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    depthTexture = CreateFrameTexture(width, height, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT);
    GL::GenFramebuffers(1, &fboColorDepth);
    GL::BindFramebuffer(GL_DRAW_FRAMEBUFFER, fboColorDepth);
    GL::FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    GL::FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    fboResX = width;
    fboResY = height;
}

void Graphics::DeleteFramebuffer()
{
    if (fboColorDepth != 0)
        GL::DeleteFramebuffers(1, &fboColorDepth);
    if (colorTexture != 0)
        GL::DeleteTextures(1, &colorTexture);
    if (depthTexture != 0)
        GL::DeleteTextures(1, &depthTexture);
    fboColorDepth = colorTexture = depthTexture = 0;
    // A size of 0 matches no real frame, so the next BeginDrawFrame creates new textures.
    fboResX = fboResY = 0;
}

void Graphics::BindFramebuffer(unsigned fbo)
{
    GL::BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    if (fbo > 0) {
        const GLenum buffer = GL_COLOR_ATTACHMENT0;
        GL::DrawBuffers(1, &buffer);
    }
    // The default framebuffer is not sRGB-capable: the composite encodes.
    if (srgb) {
        // While enabled, GL encodes linear output as it is stored in the sRGB texture and decodes
        // it for blending.
        if (fbo > 0)
            GL::Enable(GL_FRAMEBUFFER_SRGB);
        else
            GL::Disable(GL_FRAMEBUFFER_SRGB);
    }
}

void Graphics::Initialize(bool clear, Color clearColor)
{
    GL::Viewport(screenRectFlip.x, screenRectFlip.y, screenRectFlip.width, screenRectFlip.height);
    GL::Disable(GL_CULL_FACE);
    GL::Enable(GL_BLEND);
    GL::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GL::Enable(GL_DEPTH_TEST);
    GL::DepthFunc(GL_ALWAYS);
    // A clear obeys the depth mask and the scissor test, so both are set before the one below.
    GL::DepthMask(GL_TRUE);
    GL::Disable(GL_STENCIL_TEST);
    GL::Disable(GL_SCISSOR_TEST);
    if (clear) {
        float r, g, b, a;
        clearColor.ToLinear(srgb, r, g, b, a);
        GL::ClearDepth(0.0f);
        GL::ClearColor(r, g, b, a);
        GL::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

void Graphics::DrawComposite()
{
    if (compositeProgram == 0)
        return;
    const float w = float(screenRect.width);
    const float h = float(screenRect.height);
    const float quad[] = {0, 0, w, 0, 0, h, w, h};
    GL::Viewport(screenRectFlip.x, screenRectFlip.y, screenRectFlip.width, screenRectFlip.height);
    // The frame replaces what the window holds, whatever its alpha; blending is switched on again
    // after the draw.
    GL::Disable(GL_BLEND);
    GL::UseProgram(compositeProgram);
    // Maps pixels to clip space with y pointing down: (0, 0) becomes (-1, 1) and (w, h) becomes
    // (1, -1).
    GL::Uniform4f(compositeScaleBiasUniform, 2.0f / w, -2.0f / h, -1.0f, 1.0f);
    GL::Uniform2f(compositeInvTextureSizeUniform, 1.0f / w, 1.0f / h);
    GL::Uniform1i(compositeTextureUniform, 0);
    GL::ActiveTexture(GL_TEXTURE0);
    GL::BindTexture(GL_TEXTURE_2D, colorTexture);
    GL::BindVertexArray(compositeVao);
    GL::BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    GL::BufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_DYNAMIC_DRAW);
    GL::EnableVertexAttribArray(0);
    // The null pointer means offset 0 in the buffer bound above, so that bind has to come first.
    GL::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    GL::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    GL::Enable(GL_BLEND);
}

} // namespace ostra
