#pragma once
// The OpenGL entry points the renderer uses, resolved by name once a context
// is current (GLFW supplies the lookup). Only the UI thread that owns the
// context may call them.
#include <GL/glcorearb.h>

namespace ostra {

#define OSTRA_GL_ENTRY_POINTS(X)                                                                                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, "glActiveTexture")                                                      \
    X(PFNGLATTACHSHADERPROC, AttachShader, "glAttachShader")                                                         \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, "glBindAttribLocation")                                       \
    X(PFNGLBINDBUFFERPROC, BindBuffer, "glBindBuffer")                                                               \
    X(PFNGLBINDFRAGDATALOCATIONPROC, BindFragDataLocation, "glBindFragDataLocation")                                 \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, "glBindFramebuffer")                                                \
    X(PFNGLBINDTEXTUREPROC, BindTexture, "glBindTexture")                                                            \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, "glBindVertexArray")                                                \
    X(PFNGLBLENDFUNCPROC, BlendFunc, "glBlendFunc")                                                                  \
    X(PFNGLBUFFERDATAPROC, BufferData, "glBufferData")                                                               \
    X(PFNGLCLEARCOLORPROC, ClearColor, "glClearColor")                                                               \
    X(PFNGLCLEARPROC, Clear, "glClear")                                                                              \
    X(PFNGLCOLORMASKPROC, ColorMask, "glColorMask")                                                                  \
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
    X(PFNGLDISABLEPROC, Disable, "glDisable")                                                                        \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, "glDrawArrays")                                                               \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers, "glDrawBuffers")                                                            \
    X(PFNGLENABLEPROC, Enable, "glEnable")                                                                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, "glEnableVertexAttribArray")                        \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, "glFramebufferTexture2D")                                 \
    X(PFNGLGENBUFFERSPROC, GenBuffers, "glGenBuffers")                                                               \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, "glGenFramebuffers")                                                \
    X(PFNGLGENTEXTURESPROC, GenTextures, "glGenTextures")                                                            \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, "glGenVertexArrays")                                                \
    X(PFNGLGETFRAGDATALOCATIONPROC, GetFragDataLocation, "glGetFragDataLocation")                                    \
    X(PFNGLGETINTEGERVPROC, GetIntegerv, "glGetIntegerv")                                                            \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, "glGetProgramInfoLog")                                          \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, "glGetProgramiv")                                                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, "glGetShaderInfoLog")                                             \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, "glGetShaderiv")                                                            \
    X(PFNGLGETSTRINGPROC, GetString, "glGetString")                                                                  \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, "glGetUniformLocation")                                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, "glLinkProgram")                                                            \
    X(PFNGLREADBUFFERPROC, ReadBuffer, "glReadBuffer")                                                               \
    X(PFNGLREADPIXELSPROC, ReadPixels, "glReadPixels")                                                               \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, "glShaderSource")                                                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, "glTexImage2D")                                                               \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, "glTexParameteri")                                                      \
    X(PFNGLUNIFORM1IPROC, Uniform1i, "glUniform1i")                                                                  \
    X(PFNGLUNIFORM2FPROC, Uniform2f, "glUniform2f")                                                                  \
    X(PFNGLUNIFORM4FPROC, Uniform4f, "glUniform4f")                                                                  \
    X(PFNGLUSEPROGRAMPROC, UseProgram, "glUseProgram")                                                               \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, "glVertexAttribPointer")                                    \
    X(PFNGLVIEWPORTPROC, Viewport, "glViewport")

struct GL {
    using ProcAddressLookup = void (*(*)(const char*))();

    // Resolves every entry point; false (and nothing usable) when one is
    // missing. Does nothing once it has succeeded.
    static bool StaticInitialize(ProcAddressLookup getProcAddress, bool es3);
    static bool Initialized() { return initialized; }
    static bool IsOpenGLES3() { return es3; }
    // Forgets the entry points: they belong to the OpenGL library that GLFW
    // loaded, which it may unload when it terminates.
    static void Reset() { initialized = false; }

#define OSTRA_GL_DECLARE(type, name, text) static inline type name = nullptr;
    OSTRA_GL_ENTRY_POINTS(OSTRA_GL_DECLARE)
#undef OSTRA_GL_DECLARE
    // glClearDepthf on OpenGL ES 3, glClearDepth on desktop, both through a float.
    static void ClearDepth(float depth);

private:
    static inline bool initialized = false;
    static inline bool es3 = false;
    static inline PFNGLCLEARDEPTHPROC clearDepth = nullptr;
    static inline PFNGLCLEARDEPTHFPROC clearDepthf = nullptr;
};

} // namespace ostra
