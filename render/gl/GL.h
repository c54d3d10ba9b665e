/*
 * Declares one all-static type whose function pointers are generated from macro lists, so the same
 * lists declare, resolve and name the entry points. Public pointers are called directly under
 * OpenGL's own names without the prefix, while the raw ones are private and sit behind overloads
 * that fix argument types. StaticInitialize comes first, then the other calls, and Reset when the
 * library is let go. The state is process-wide: one API choice and one set of pointers serve the
 * whole program.
 */
#pragma once
// The OpenGL entry points the renderer uses, resolved by name once a context
// is current (GLFW supplies the lookup), with thin typed wrappers. Only the
// UI thread that owns the context may call them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <GL/glcorearb.h>

#include "render/types/Color.h"

namespace ostra {

// Entry points called as they are: type, member, name.
#define OSTRA_GL_ENTRY_POINTS(X)                                                                                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, "glActiveTexture")                                                      \
    X(PFNGLATTACHSHADERPROC, AttachShader, "glAttachShader")                                                         \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, "glBindAttribLocation")                                       \
    X(PFNGLBINDBUFFERPROC, BindBuffer, "glBindBuffer")                                                               \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, "glBindFramebuffer")                                                \
    X(PFNGLBINDTEXTUREPROC, BindTexture, "glBindTexture")                                                            \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, "glBindVertexArray")                                                \
    X(PFNGLBLENDFUNCPROC, BlendFunc, "glBlendFunc")                                                                  \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData, "glBufferSubData")                                                      \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, "glCheckFramebufferStatus")                           \
    X(PFNGLCLEARCOLORPROC, ClearColor, "glClearColor")                                                               \
    X(PFNGLCLEARPROC, Clear, "glClear")                                                                              \
    X(PFNGLCLEARSTENCILPROC, ClearStencil, "glClearStencil")                                                         \
    X(PFNGLCOMPILESHADERPROC, CompileShader, "glCompileShader")                                                      \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, "glCreateProgram")                                                      \
    X(PFNGLCREATESHADERPROC, CreateShader, "glCreateShader")                                                         \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, "glDeleteBuffers")                                                      \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, "glDeleteFramebuffers")                                       \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, "glDeleteProgram")                                                      \
    X(PFNGLDELETESHADERPROC, DeleteShader, "glDeleteShader")                                                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, "glDeleteTextures")                                                   \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, "glDeleteVertexArrays")                                       \
    X(PFNGLDEPTHFUNCPROC, DepthFunc, "glDepthFunc")                                                                  \
    X(PFNGLDEPTHMASKPROC, DepthMask, "glDepthMask")                                                                  \
    X(PFNGLSTENCILFUNCPROC, StencilFunc, "glStencilFunc")                                                            \
    X(PFNGLSTENCILMASKPROC, StencilMask, "glStencilMask")                                                            \
    X(PFNGLSTENCILOPPROC, StencilOp, "glStencilOp")                                                                  \
    X(PFNGLDISABLEPROC, Disable, "glDisable")                                                                        \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, "glDrawArrays")                                                               \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers, "glDrawBuffers")                                                            \
    X(PFNGLREADBUFFERPROC, ReadBuffer, "glReadBuffer")                                                               \
    X(PFNGLENABLEPROC, Enable, "glEnable")                                                                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, "glEnableVertexAttribArray")                        \
    X(PFNGLFLUSHPROC, Flush, "glFlush")                                                                              \
    X(PFNGLFINISHPROC, Finish, "glFinish")                                                                           \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, "glFramebufferTexture2D")                                 \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, "glGenerateMipmap")                                                   \
    X(PFNGLGENBUFFERSPROC, GenBuffers, "glGenBuffers")                                                               \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, "glGenFramebuffers")                                                \
    X(PFNGLGENTEXTURESPROC, GenTextures, "glGenTextures")                                                            \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, "glGenVertexArrays")                                                \
    X(PFNGLGETERRORPROC, GetError, "glGetError")                                                                     \
    X(PFNGLGETFLOATVPROC, GetFloatv, "glGetFloatv")                                                                  \
    X(PFNGLGETINTEGERVPROC, GetIntegerv, "glGetIntegerv")                                                            \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, "glGetProgramiv")                                                         \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, "glGetShaderiv")                                                            \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, "glGetUniformLocation")                                       \
    X(PFNGLHINTPROC, Hint, "glHint")                                                                                 \
    X(PFNGLLINEWIDTHPROC, LineWidth, "glLineWidth")                                                                  \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, "glLinkProgram")                                                            \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, "glPixelStorei")                                                            \
    X(PFNGLREADPIXELSPROC, ReadPixels, "glReadPixels")                                                               \
    X(PFNGLSCISSORPROC, Scissor, "glScissor")                                                                        \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, "glTexParameteri")                                                      \
    X(PFNGLUNIFORM1FPROC, Uniform1f, "glUniform1f")                                                                  \
    X(PFNGLUNIFORM1FVPROC, Uniform1fv, "glUniform1fv")                                                               \
    X(PFNGLUNIFORM1IPROC, Uniform1i, "glUniform1i")                                                                  \
    X(PFNGLUNIFORM2FPROC, Uniform2f, "glUniform2f")                                                                  \
    X(PFNGLUNIFORM2FVPROC, Uniform2fv, "glUniform2fv")                                                               \
    X(PFNGLUNIFORM3FPROC, Uniform3f, "glUniform3f")                                                                  \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv, "glUniform3fv")                                                               \
    X(PFNGLUNIFORM4FPROC, Uniform4f, "glUniform4f")                                                                  \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv, "glUniform4fv")                                                               \
    X(PFNGLUSEPROGRAMPROC, UseProgram, "glUseProgram")                                                               \
    X(PFNGLVIEWPORTPROC, Viewport, "glViewport")                                                                     \
    X(PFNGLCOPYTEXSUBIMAGE2DPROC, CopyTexSubImage2D, "glCopyTexSubImage2D")                                          \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, GetFramebufferAttachmentParameteriv,                             \
      "glGetFramebufferAttachmentParameteriv")

// Entry points reached through the typed wrappers below.
#define OSTRA_GL_WRAPPED_ENTRY_POINTS(X)                                                                             \
    X(PFNGLBUFFERDATAPROC, rawBufferData, "glBufferData")                                                            \
    X(PFNGLCOLORMASKPROC, rawColorMask, "glColorMask")                                                               \
    X(PFNGLDRAWELEMENTSPROC, rawDrawElements, "glDrawElements")                                                      \
    X(PFNGLGETPROGRAMINFOLOGPROC, rawGetProgramInfoLog, "glGetProgramInfoLog")                                       \
    X(PFNGLGETSHADERINFOLOGPROC, rawGetShaderInfoLog, "glGetShaderInfoLog")                                          \
    X(PFNGLGETSTRINGPROC, rawGetString, "glGetString")                                                               \
    X(PFNGLSHADERSOURCEPROC, rawShaderSource, "glShaderSource")                                                      \
    X(PFNGLTEXIMAGE2DPROC, rawTexImage2D, "glTexImage2D")                                                            \
    X(PFNGLTEXSUBIMAGE2DPROC, rawTexSubImage2D, "glTexSubImage2D")                                                   \
    X(PFNGLVERTEXATTRIBIPOINTERPROC, rawVertexAttribIPointer, "glVertexAttribIPointer")                              \
    X(PFNGLVERTEXATTRIBPOINTERPROC, rawVertexAttribPointer, "glVertexAttribPointer")

// Desktop OpenGL only: GLSL ES has layout locations, and no polygon modes.
#define OSTRA_GL_DESKTOP_ENTRY_POINTS(X)                                                                             \
    X(PFNGLPOLYGONMODEPROC, PolygonMode, "glPolygonMode")                                                            \
    X(PFNGLBINDFRAGDATALOCATIONPROC, BindFragDataLocation, "glBindFragDataLocation")

// All members are static, so no instance is needed; the type, unlike a namespace, can hide the raw
// pointers.
struct GL {
    using ProcAddressLookup = void (*(*)(const char*))();

    // Resolves every entry point; false (and nothing usable, each missing
    // name logged) when one is missing. Does nothing once it has succeeded.
    static bool StaticInitialize(ProcAddressLookup getProcAddress, bool es3);
    // True from a complete StaticInitialize until Reset. A failed attempt leaves it false although
    // some pointers may have been filled in.
    static bool Initialized() { return initialized; }
    // Reads false before StaticInitialize has run, and Reset leaves it unchanged.
    static bool IsOpenGLES3() { return es3; }
    // Forgets the entry points: they belong to the OpenGL library that GLFW
    // loaded, which it may unload when it terminates.
    static void Reset() { initialized = false; }
    // The names StaticInitialize resolves, in order.
    static std::vector<std::string> EntryPointNames(bool es3);

// Each list entry becomes a static pointer with OpenGL's own signature. Being inline, it can be
// defined in the header and still exist once in the program. The text argument is only needed for
// the lookup.
#define OSTRA_GL_DECLARE(type, name, text) static inline type name = nullptr;
    // The desktop pointers of the second list are declared in both cases, but stay unresolved when
    // starting on OpenGL ES 3, so test IsOpenGLES3 before calling PolygonMode or
    // BindFragDataLocation.
    OSTRA_GL_ENTRY_POINTS(OSTRA_GL_DECLARE)
    OSTRA_GL_DESKTOP_ENTRY_POINTS(OSTRA_GL_DECLARE)
#undef OSTRA_GL_DECLARE

    // glClearDepthf on OpenGL ES 3, glClearDepth on desktop, both through a float.
    static void ClearDepth(float depth);

    // The Gen helpers return one new name, which the caller must later hand to the matching Delete
    // helper.
    static GLuint GenTexture();
    // The name has no storage until it is bound and given data with BufferData.
    static GLuint GenBuffer();
    // The bound vertex array records the attribute pointers and the element buffer binding, so
    // bind it before setting those.
    static GLuint GenVertexArray();
    // Needs attachments before it can be drawn to; CheckFramebufferStatus tells whether it is
    // complete.
    static GLuint GenFramebuffer();
    // OpenGL wants an array of names, so the address of the parameter serves as an array of one.
    // The caller's own copy of the name is not cleared. Name 0 is ignored.
    static void DeleteTexture(GLuint name) { DeleteTextures(1, &name); }
    static void DeleteBuffer(GLuint name) { DeleteBuffers(1, &name); }
    static void DeleteVertexArray(GLuint name) { DeleteVertexArrays(1, &name); }
    // Deleting the framebuffer that is bound puts the default one, name 0, back in its place.
    static void DeleteFramebuffer(GLuint name) { DeleteFramebuffers(1, &name); }

    // Here the size is in bytes, unlike the element count of the span overloads. Null data
    // reserves the storage and leaves its contents undefined.
    static void BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
    {
        rawBufferData(target, size, data, usage);
    }
    // The first count elements of the span.
    static void BufferData(GLenum target, std::span<const float> data, int count, GLenum usage);
    // Colours go up as they lie in memory, sizeof(Color) bytes each, so the vertex attribute must
    // be set up for that layout.
    static void BufferData(GLenum target, std::span<const Color> data, int count, GLenum usage);
    // The six indices of a quad drawn as two triangles make 12 bytes.
    static void BufferData(GLenum target, std::span<const uint16_t> data, int count, GLenum usage);
    static void BufferData(GLenum target, std::span<const uint8_t> data, int count, GLenum usage);

    // Passes its arguments on unchanged. The border must be 0, and null pixels allocate the level
    // without filling it; use this form to create a texture that is to be rendered into.
    static void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                           GLint border, GLenum format, GLenum type, const void* pixels)
    {
        rawTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
    }
    // The element type only picks the overload: format and type must still describe the data. With
    // GL_RGBA and GL_UNSIGNED_BYTE a pixel takes 4 elements, so a 16 by 16 image needs 1024.
    static void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                           GLenum format, GLenum type, std::span<const uint8_t> pixels);
    // With GL_RGBA and GL_UNSIGNED_BYTE one element is one pixel, so 16 by 16 needs 256. OpenGL
    // reads the bytes in memory order, which on a little-endian machine makes the lowest byte red.
    static void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                           GLenum format, GLenum type, std::span<const uint32_t> pixels);
    // Meant for GL_FLOAT, one element per channel. The internal format must be a float one too if
    // values outside 0 to 1 are to survive.
    static void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                           GLenum format, GLenum type, std::span<const float> pixels);
    // The rectangle must lie inside the level as it was allocated; otherwise OpenGL raises an
    // error and changes nothing.
    static void TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                              GLenum format, GLenum type, const void* pixels)
    {
        rawTexSubImage2D(target, level, x, y, width, height, format, type, pixels);
    }
    // OpenGL expects rows padded to GL_UNPACK_ALIGNMENT, 4 by default: a one-channel byte image 5
    // wide takes 8 bytes a row, unless PixelStorei sets the alignment to 1.
    static void TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                              GLenum format, GLenum type, std::span<const uint8_t> pixels);
    // Rows of 4-byte elements are already multiples of 4, so the default alignment adds no
    // padding, whatever the width.
    static void TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                              GLenum format, GLenum type, std::span<const uint32_t> pixels);
    static void TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                              GLenum format, GLenum type, std::span<const float> pixels);

    // The argument's type picks the call and must suit the shader's declaration: samplers need the
    // int form, and an int given to a float uniform is an OpenGL error, so write 1.0f there. The
    // Uniform helpers act on the program in use, so UseProgram comes first; location -1 is
    // ignored.
    static void Uniform(GLint location, int value) { Uniform1i(location, value); }
    static void Uniform(GLint location, float x) { Uniform1f(location, x); }
    // From two numbers up there is no int form, so whole numbers convert to float.
    static void Uniform(GLint location, float x, float y) { Uniform2f(location, x, y); }
    static void Uniform(GLint location, float x, float y, float z) { Uniform3f(location, x, y, z); }
    static void Uniform(GLint location, float x, float y, float z, float w) { Uniform4f(location, x, y, z, w); }
    // count vectors of 1 to 4 components.
    static void Uniform(GLint location, std::span<const float> values, int components, int count = 1);

    // A byte offset into the bound element buffer, or client-side indices.
    static void DrawElements(GLenum mode, GLsizei count, GLenum type, size_t offset)
    {
        // With an element buffer bound, OpenGL takes this pointer argument as a byte offset: to
        // start at the seventh 16-bit index, pass 12. The count is in indices, not triangles.
        rawDrawElements(mode, count, type, reinterpret_cast<const void*>(offset));
    }
    // Needs no element buffer bound, since the address would then be read as an offset, and a
    // context that allows client-side indices, which a desktop core profile does not. The count
    // must not exceed the span.
    static void DrawElements(GLenum mode, GLsizei count, std::span<const uint16_t> indices)
    {
        rawDrawElements(mode, count, GL_UNSIGNED_SHORT, indices.data());
    }
    // Ties the attribute to the buffer bound to GL_ARRAY_BUFFER at this moment. Stride 0 and a
    // null offset mean tightly packed values from the buffer's start, so interleaved attributes
    // can't be described this way. With normalized set, an unsigned byte of 255 reaches the shader
    // as 1.0.
    static void VertexAttribPointer(GLuint index, GLint size, GLenum type, bool normalized)
    {
        rawVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, 0, nullptr);
    }
    // Keeps the values as integers, for shader inputs declared int or uint; VertexAttribPointer
    // would convert them to float.
    static void VertexAttribIPointer(GLuint index, GLint size, GLenum type)
    {
        rawVertexAttribIPointer(index, size, type, 0, nullptr);
    }
    // The mask applies to Clear as well as to draws, so a channel switched off must be switched on
    // again before a full clear.
    static void ColorMask(bool r, bool g, bool b, bool a)
    {
        rawColorMask(r ? GL_TRUE : GL_FALSE, g ? GL_TRUE : GL_FALSE, b ? GL_TRUE : GL_FALSE, a ? GL_TRUE : GL_FALSE);
    }
    // Part of the bound framebuffer's state, so bind that first. GL_NONE turns colour output off.
    static void DrawBuffer(GLenum buffer) { DrawBuffers(1, &buffer); }
    // Empty when the driver gives none.
    static std::string GetString(GLenum name);
    // There is room for one value, so don't ask for state such as GL_VIEWPORT, which writes four.
    static float GetFloat(GLenum name);
    // Reads one value such as GL_COMPILE_STATUS; 0 means either GL_FALSE or a failed query.
    static GLint GetShaderInt(GLuint shader, GLenum name);
    // The counterpart for programs, such as GL_LINK_STATUS after LinkProgram.
    static GLint GetProgramInt(GLuint program, GLenum name);
    // Replaces the shader's whole source, and takes effect at the next CompileShader.
    static void ShaderSource(GLuint shader, const std::vector<std::string>& lines);
    // A log can hold mere warnings, so judge success by GL_COMPILE_STATUS and not by whether this
    // is empty.
    static std::string GetShaderInfoLog(GLuint shader);
    static std::string GetProgramInfoLog(GLuint program);
    static void PushDebugGroup(const char*) {}
    static void PopDebugGroup() {}

private:
// These are private, so outside code has to use the wrappers. StaticInitialize, being a member,
// may name them and hands them to Resolve by reference.
#define OSTRA_GL_DECLARE(type, name, text) static inline type name = nullptr;
    OSTRA_GL_WRAPPED_ENTRY_POINTS(OSTRA_GL_DECLARE)
#undef OSTRA_GL_DECLARE
    static inline bool initialized = false;
    // Set by StaticInitialize and read by ClearDepth to choose between the next two pointers.
    static inline bool es3 = false;
    // Two pointers are kept because the signatures differ: the desktop call takes a double, the
    // other a float.
    static inline PFNGLCLEARDEPTHPROC clearDepth = nullptr;
    static inline PFNGLCLEARDEPTHFPROC clearDepthf = nullptr;
};

} // namespace ostra
