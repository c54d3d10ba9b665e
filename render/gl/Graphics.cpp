/*
 * Owns the GL objects that the drawing passes share: vertex arrays, streaming buffers, textures
 * and the frame's framebuffers. The constructor creates the arrays and buffers, then works out the
 * GLSL dialect and builds the programs for it, so the context must already be current. Textures
 * travel as plain int names, and the two format functions decide how their pixels are read and
 * stored. The frame textures are created and deleted as one set, apart from the constructor's
 * objects. BindFramebuffer records its target in currentFbo, which CreateFramebuffer and the
 * composite read back later.
 */
#include "render/gl/Graphics.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/media/SimpleBitmap.h"
#include "render/gl/ShaderProgram.h"

namespace ostra {

namespace {

// Takes the version from the current context, while the intel and srgb flags come from the caller
// and are copied through unchanged.
GlslTarget QueryGlslTarget(bool intel, bool srgb)
{
    GlslTarget target;
    GL::GetIntegerv(GL_MAJOR_VERSION, &target.major);
    GL::GetIntegerv(GL_MINOR_VERSION, &target.minor);
    target.es3 = GL::IsOpenGLES3();
    target.intel = intel;
    target.srgb = srgb;
    return target;
}

bool VendorIsIntel()
{
    std::string vendor = GL::GetString(GL_VENDOR);
    // Lower-casing first makes the search ignore case, so "Intel" matches. The lambda takes
    // unsigned char because std::tolower is undefined for negative char values.
    std::transform(vendor.begin(), vendor.end(), vendor.begin(), [](unsigned char c) { return std::tolower(c); });
    return vendor.find("intel") != std::string::npos;
}

// Size of one pixel in client memory, which has to agree with GetGLTextureFormat: Depth counts 4
// because it is uploaded as BGRA bytes, and FloatRgba 16 for four 4-byte floats.
int BytesPerPixel(TextureFormat format)
{
    switch (format) {
    case TextureFormat::R:
        return 1;
    case TextureFormat::Rgb:
        return 3;
    case TextureFormat::Rgba:
    case TextureFormat::Depth:
        return 4;
    case TextureFormat::FloatRgba:
        return 16;
    }
    return 4;
}

// Leaves the new texture bound, so callers can specify its storage straight away. The filters are
// set explicitly because GL's default minification filter expects mipmaps, and with level 0 alone
// the texture would be incomplete.
GLuint NewTexture(bool filter)
{
    const GLuint texture = GL::GenTexture();
    GL::BindTexture(GL_TEXTURE_2D, texture);
    const GLint filtering = filter ? GL_LINEAR : GL_NEAREST;
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtering);
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtering);
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Allocates storage without uploading anything, so the contents are undefined until something is
// drawn or cleared into it.
GLuint NewFrameTexture(int width, int height, GLint internalFormat, GLenum format, GLenum type, bool filter)
{
    const GLuint texture = NewTexture(filter);
    GL::TexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
    return texture;
}

// Leaves the new framebuffer bound for drawing, and the caller has to restore the previous
// binding. A depth of 0 means no depth attachment.
GLuint NewFramebuffer(GLuint color, GLuint depth)
{
    const GLuint fbo = GL::GenFramebuffer();
    GL::BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    GL::FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (depth != 0)
        GL::FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    return fbo;
}

} // namespace

Graphics::Graphics(const DpiScaling& dpi, bool offscreen) : GraphicsBase(dpi, offscreen)
{
    for (GLuint* vao : {&depthVao, &polyVao, &lineVao, &lineSmoothVao, &bmpVao, &textVao, &shadowVao, &blurVao,
                        &compositeVao, &dofVao})
        *vao = GL::GenVertexArray();
    for (GLuint* buffer : {&vertexBuffer, &colorBuffer, &dashBuffer, &texCoordBuffer, &lineDistBuffer,
                           &lineWidthBuffer, &indexBuffer, &depthBuffer, &clipRegionBuffer, &quadIdxBuffer})
        *buffer = GL::GenBuffer();
    // The element buffer binding is stored in the bound vertex array, so bmpVao has to be bound
    // before quadIdxBuffer. Unbinding it afterwards keeps later index buffer binds from changing
    // it.
    GL::BindVertexArray(bmpVao);
    GL::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIdxBuffer);
    GL::BufferData(GL_ELEMENT_ARRAY_BUFFER, std::span<const uint16_t>(QuadIndexArray()), kIndexArrayLength,
                   GL_STATIC_DRAW);
    GL::BindVertexArray(0);
    // Has to run before InitializeShaders, since the flag becomes part of the GLSL target.
    intel = VendorIsIntel();
    GL::GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    InitializeShaders(QueryGlslTarget(intel, srgb));
    InitializeBackendResources();
}

Graphics::~Graphics() { Dispose(); }

void Graphics::Dispose()
{
    if (disposedGL)
        return;
    // Set before any release, so a second call, such as the destructor's after an explicit
    // Dispose, returns at once. Deleting twice could hit names that GL has since given to other
    // objects.
    disposedGL = true;
    GraphicsBase::Dispose();
    for (GLuint* buffer : {&vertexBuffer, &colorBuffer, &dashBuffer, &texCoordBuffer, &lineDistBuffer,
                           &lineWidthBuffer, &indexBuffer, &depthBuffer, &clipRegionBuffer, &quadIdxBuffer}) {
        GL::DeleteBuffer(*buffer);
        *buffer = 0;
    }
    for (GLuint* vao : {&depthVao, &polyVao, &lineVao, &lineSmoothVao, &bmpVao, &textVao, &shadowVao, &blurVao,
                        &compositeVao, &dofVao}) {
        GL::DeleteVertexArray(*vao);
        *vao = 0;
    }
    DeletePrograms();
}

// Describes the component order of the pixels in client memory, not how the texture stores them.
// For Rgba the order depends on the context: the bytes 10, 20, 30, 255 mean blue 10 and red 30 on
// desktop GL, but red 10 and blue 30 on ES 3.
GLenum Graphics::GetGLTextureFormat(TextureFormat format) const
{
    const bool es3 = GL::IsOpenGLES3();
    switch (format) {
    case TextureFormat::R:
        return GL_RED;
    case TextureFormat::Rgb:
        // Three-byte pixels come only from the GIF decoder, which composes
        // frames as red, green, blue; reading them as BGR swapped red and blue.
        return GL_RGB;
    case TextureFormat::Rgba:
        return es3 ? GL_RGBA : GL_BGRA;
    case TextureFormat::Depth:
        return GL_BGRA;
    case TextureFormat::FloatRgba:
        return GL_RGBA;
    }
    return GL_RGBA;
}

// With srgb set, the two colour formats become sRGB ones, which GL decodes to linear when they are
// sampled. R, Depth and FloatRgba hold the same format either way, so their values are never
// converted.
GLint Graphics::GetGLInternalTextureFormat(TextureFormat format) const
{
    switch (format) {
    case TextureFormat::R:
        return GL_R8;
    case TextureFormat::Rgb:
        return srgb ? GL_SRGB8 : GL_RGB8;
    case TextureFormat::Rgba:
        return srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    case TextureFormat::Depth:
        return GL_RGBA8;
    case TextureFormat::FloatRgba:
        return GL_RGBA32F;
    }
    return GL_RGBA8;
}

int Graphics::CreateTexture(int width, int height, TextureFormat format, bool filter)
{
    const GLuint texture = NewTexture(filter);
    // Negative sizes count as 0 here, because a cast of -1 to size_t would ask for a huge vector.
    // Multiplying as size_t also avoids int overflow.
    const size_t pixels = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    // Rows are tightly packed. With the default alignment of 4, a 5 x 2 R texture would be read
    // with rows 8 bytes apart, 13 bytes in all, from a vector of only 10.
    GL::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == TextureFormat::FloatRgba) {
        const std::vector<float> zeros(pixels * 4, 0.0f);
        GL::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, GL_RGBA, GL_FLOAT, std::span<const float>(zeros));
    } else {
        const std::vector<uint8_t> zeros(pixels * size_t(BytesPerPixel(format)), 0);
        GL::TexImage2D(GL_TEXTURE_2D, 0, GetGLInternalTextureFormat(format), width, height, GetGLTextureFormat(format),
                       GL_UNSIGNED_BYTE, std::span<const uint8_t>(zeros));
    }
    GL::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return int(texture);
}

void Graphics::DeleteTexture(int id) { GL::DeleteTexture(GLuint(id)); }

// One byte per pixel, written to the red channel; rows must be packed without padding.
void Graphics::UpdateTexture(int id, int x, int y, int width, int height, std::span<const uint8_t> data)
{
    GL::BindTexture(GL_TEXTURE_2D, GLuint(id));
    GL::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GL::TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, data);
    GL::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// The component type is fixed to bytes whatever the format, so float pixels belong in the
// std::span<const float> overload.
void Graphics::UpdateTexture(int id, int x, int y, int width, int height, std::span<const uint8_t> data,
                             TextureFormat format)
{
    GL::BindTexture(GL_TEXTURE_2D, GLuint(id));
    GL::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GL::TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GetGLTextureFormat(format), GL_UNSIGNED_BYTE, data);
    GL::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Four floats per pixel make each row a multiple of 4 bytes, so the default unpack alignment
// already fits.
void Graphics::UpdateTexture(int id, int x, int y, int width, int height, std::span<const float> data)
{
    GL::BindTexture(GL_TEXTURE_2D, GLuint(id));
    GL::TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_FLOAT, data);
}

// Always red, green, blue, alpha in memory order, unlike Rgba in the format overload on desktop
// GL. Only the pointer is passed on, so the span must hold at least width * height pixels.
void Graphics::UpdateTexture(int id, int x, int y, int width, int height, std::span<const uint32_t> rgba)
{
    GL::BindTexture(GL_TEXTURE_2D, GLuint(id));
    GL::TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                      static_cast<const void*>(rgba.data()));
}

int Graphics::CreateTexture(const SimpleBitmap& bmp, bool)
{
    if (bmp.Data().empty())
        throw std::invalid_argument("a texture needs a bitmap with pixels");
    // Bitmap textures use nearest filtering whatever is asked.
    const GLuint texture = NewTexture(false);
    // Stored as plain RGBA8 even when srgb is set, so samples come back without sRGB decoding.
    GL::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bmp.Width(), bmp.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                   std::span<const uint32_t>(bmp.Data()));
    return int(texture);
}

// Call DeleteFramebuffer before calling this again, because the names are overwritten. The colour
// texture is attached to two framebuffers, one of them without depth, so that DrawBlur can sample
// depthTexture while it writes colour.
void Graphics::CreateFramebuffer(int sx, int sy)
{
    const GLint colorFormat = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    colorTexture = int(NewFrameTexture(sx, sy, colorFormat, GL_RGBA, GL_UNSIGNED_BYTE, false));
    depthTexture = int(NewFrameTexture(sx, sy, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false));
    blurAmountTexture = int(NewFrameTexture(sx, sy, GL_R8, GL_RED, GL_UNSIGNED_BYTE, false));
    blurTempTexture = int(NewFrameTexture(sx, sy, colorFormat, GL_RGBA, GL_UNSIGNED_BYTE, true));
    fboColorDepth = int(NewFramebuffer(GLuint(colorTexture), GLuint(depthTexture)));
    fboColorOnly = int(NewFramebuffer(GLuint(colorTexture), 0));
    fboBlurAmount = int(NewFramebuffer(GLuint(blurAmountTexture), 0));
    fboBlurTemp = int(NewFramebuffer(GLuint(blurTempTexture), 0));
    // NewFramebuffer left its own framebuffer bound, so this brings GL back in line with
    // currentFbo.
    GL::BindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(currentFbo));
}

void Graphics::DeleteFramebuffer()
{
    // Framebuffers go before the textures attached to them. Each name is zeroed, which makes a
    // repeated call harmless.
    for (int* fbo : {&fboColorDepth, &fboColorOnly, &fboBlurAmount, &fboBlurTemp}) {
        if (*fbo != 0)
            GL::DeleteFramebuffer(GLuint(*fbo));
        *fbo = 0;
    }
    for (int* texture : {&colorTexture, &depthTexture, &blurAmountTexture, &blurTempTexture}) {
        if (*texture != 0)
            GL::DeleteTexture(GLuint(*texture));
        *texture = 0;
    }
}

void Graphics::BindFramebuffer(int fbo)
{
    GL::BindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(fbo));
    // The draw buffer is state of each framebuffer object, and an attachment is not a valid choice
    // for the default framebuffer 0.
    if (fbo > 0)
        GL::DrawBuffer(GL_COLOR_ATTACHMENT0);
    // The window's framebuffer is not sRGB-capable: the composite encodes.
    if (srgb) {
        if (fbo > 0)
            GL::Enable(GL_FRAMEBUFFER_SRGB);
        else
            GL::Disable(GL_FRAMEBUFFER_SRGB);
    }
    currentFbo = fbo;
}

} // namespace ostra
