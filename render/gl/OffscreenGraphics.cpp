/*
 * Sends a frame into a framebuffer object backed by a colour and a depth texture, both created in
 * the constructor at a fixed size. BeginDrawFrame binds that framebuffer before the base class
 * starts, and EndDrawFrame lets the base class finish before binding 0 again. The colour texture
 * can then be wrapped, read back or drawn as a quad, which belongs after EndDrawFrame. Dispose
 * frees the OpenGL objects and needs their context current.
 */
#include "render/gl/OffscreenGraphics.h"

namespace ostra {

namespace {

constexpr GLenum kMaxAnisotropy = 0x84FE;

// Passing nullptr reserves storage without filling it, so the contents are undefined until
// something is drawn. The minifying filter has to be set because OpenGL's default expects mipmaps,
// and only level 0 exists here. The new texture stays bound.
GLuint NewTargetTexture(int width, int height, GLint internalFormat, GLenum format, GLenum type, bool filter)
{
    const GLuint name = GL::GenTexture();
    GL::BindTexture(GL_TEXTURE_2D, name);
    const GLint filtering = filter ? GL_LINEAR : GL_NEAREST;
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtering);
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtering);
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (filter)
        GL::TexParameteri(GL_TEXTURE_2D, kMaxAnisotropy, 8);
    GL::TexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
    return name;
}

} // namespace

std::unique_ptr<OffscreenGraphics> OffscreenGraphics::Create(const DpiScaling& dpi, int imageSizeX, int imageSizeY,
                                                             bool, bool filter)
{
    return std::make_unique<OffscreenGraphics>(dpi, imageSizeX, imageSizeY, filter);
}

OffscreenGraphics::OffscreenGraphics(const DpiScaling& dpi, int imageSizeX, int imageSizeY, bool filter)
    : Graphics(dpi, true), resX(imageSizeX), resY(imageSizeY)
{
    texture = NewTargetTexture(resX, resY, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, filter);
    // Depth is sampled with nearest filtering whatever filter says; that choice applies to the
    // colour texture only.
    depth = NewTargetTexture(resX, resY, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false);
    fbo = GL::GenFramebuffer();
    GL::BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    GL::FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    GL::FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    GL::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
}

OffscreenGraphics::~OffscreenGraphics() { Dispose(); }

void OffscreenGraphics::BeginDrawFrame(Rectangle rect, bool clear, Color clearColor, int scaling)
{
    BindFramebuffer(int(fbo));
    Graphics::BeginDrawFrame(rect, clear, clearColor, scaling);
}

void OffscreenGraphics::EndDrawFrame(bool clearAlpha)
{
    Graphics::EndDrawFrame(clearAlpha);
    BindFramebuffer(0);
}

// The record refers to the same OpenGL texture, so it must not be used after Dispose has deleted
// it.
std::unique_ptr<Texture> OffscreenGraphics::GetTexture()
{
    return std::make_unique<Texture>(*this, int(texture), resX, resY, false);
}

void OffscreenGraphics::GetBitmap(std::vector<uint8_t>& data)
{
    const size_t row = size_t(resX) * 4;
    std::vector<uint8_t> rgba(row * size_t(resY));
    GL::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    GL::ReadBuffer(GL_COLOR_ATTACHMENT0);
    // Makes OpenGL write rows without padding, as the row size above assumes. The setting stays in
    // force afterwards.
    GL::PixelStorei(GL_PACK_ALIGNMENT, 1);
    GL::ReadPixels(0, 0, resX, resY, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    GL::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    data.resize(rgba.size());
    for (int y = 0; y < resY; y++) {
        // OpenGL returns the bottom row first, so rows are copied in reverse: with resY 3, output
        // rows 0, 1, 2 come from 2, 1, 0. A pixel read as 10, 20, 30, 255 is stored as 255, 10,
        // 20, 30.
        const uint8_t* from = rgba.data() + size_t(resY - 1 - y) * row;
        uint8_t* to = data.data() + size_t(y) * row;
        for (int x = 0; x < resX; x++, from += 4, to += 4) {
            to[0] = from[3];
            to[1] = from[0];
            to[2] = from[1];
            to[3] = from[2];
        }
    }
}

void OffscreenGraphics::RenderToBackBufferFlipped(int)
{
    GL::Viewport(screenRectFlip.x, screenRectFlip.y, screenRectFlip.width, screenRectFlip.height);
    // As a scale and an offset these take pixels to clip space: at width 800 the scale is 0.0025,
    // so 0 gives -1, 400 gives 0 and 800 gives 1.
    const std::array<float, 4> scaleBias = {2.0f / float(screenRect.width), 2.0f / float(screenRect.height), -1.0f,
                                            -1.0f};
    DrawImageQuad(int(texture), resX, resY, scaleBias);
    GL::Finish();
}

void OffscreenGraphics::Dispose()
{
    // The destructor calls Dispose again after an explicit call; the flag makes the second one
    // return at once.
    if (disposedOffscreen)
        return;
    disposedOffscreen = true;
    if (texture != 0)
        GL::DeleteTexture(texture);
    if (depth != 0)
        GL::DeleteTexture(depth);
    if (fbo != 0)
        GL::DeleteFramebuffer(fbo);
    texture = depth = fbo = 0;
    Graphics::Dispose();
}

} // namespace ostra
