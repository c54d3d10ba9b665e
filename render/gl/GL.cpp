/*
 * Fills GL's static function pointers by name and implements the wrappers that call through them.
 * StaticInitialize has to succeed first, because the pointers start out null and the wrappers
 * don't check them. The macro lists in the header drive both the resolving and the name listing,
 * so an entry added there reaches both.
 */
#include "render/gl/GL.h"

#include "platform/log/Log.h"

namespace ostra {

namespace {

// The pointer type is deduced from the member passed in, so the cast is only as right as the type
// written in the macro list. A null result is stored too.
template <class Function>
bool Resolve(GL::ProcAddressLookup getProcAddress, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(getProcAddress(name));
    if (!function)
        Log::LogMessage(LogSeverity::Error, std::string("OpenGL entry point missing: ") + name);
    return function != nullptr;
}

// Turns an element count into the byte size glBufferData wants, widening before the
// multiplication: 3 floats give 12.
template <class T>
GLsizeiptr Bytes(int count)
{
    return GLsizeiptr(count) * GLsizeiptr(sizeof(T));
}

} // namespace

bool GL::StaticInitialize(ProcAddressLookup getProcAddress, bool useEs3)
{
    // Once it has succeeded, a later call keeps the first pointers and API choice, even if useEs3
    // differs. After a failure or a Reset the whole lookup runs again.
    if (initialized)
        return true;
    bool ok = true;
// Resolve stands before && so that one missing name doesn't short-circuit the rest, and all
// missing names get logged in one run.
#define OSTRA_GL_RESOLVE(type, name, text) ok = Resolve(getProcAddress, text, name) && ok;
    OSTRA_GL_ENTRY_POINTS(OSTRA_GL_RESOLVE)
    OSTRA_GL_WRAPPED_ENTRY_POINTS(OSTRA_GL_RESOLVE)
    if (useEs3) {
        // Kept out of the lists because the function's name and signature depend on the API.
        ok = Resolve(getProcAddress, "glClearDepthf", clearDepthf) && ok;
    } else {
        ok = Resolve(getProcAddress, "glClearDepth", clearDepth) && ok;
        OSTRA_GL_DESKTOP_ENTRY_POINTS(OSTRA_GL_RESOLVE)
    }
#undef OSTRA_GL_RESOLVE
    es3 = useEs3;
    initialized = ok;
    return ok;
}

// Must mirror the order of StaticInitialize, including the place of the depth call between the
// lists.
std::vector<std::string> GL::EntryPointNames(bool useEs3)
{
    std::vector<std::string> names;
#define OSTRA_GL_NAME(type, name, text) names.emplace_back(text);
    OSTRA_GL_ENTRY_POINTS(OSTRA_GL_NAME)
    OSTRA_GL_WRAPPED_ENTRY_POINTS(OSTRA_GL_NAME)
    names.emplace_back(useEs3 ? "glClearDepthf" : "glClearDepth");
    if (!useEs3) {
        OSTRA_GL_DESKTOP_ENTRY_POINTS(OSTRA_GL_NAME)
    }
#undef OSTRA_GL_NAME
    return names;
}

void GL::ClearDepth(float depth)
{
    // StaticInitialize resolves just one of these two pointers, chosen by the same flag.
    if (es3)
        clearDepthf(depth);
    else
        clearDepth(depth);
}

GLuint GL::GenTexture()
{
    // OpenGL never generates the name 0, so a 0 returned means that no texture was made.
    GLuint name = 0;
    GenTextures(1, &name);
    return name;
}

GLuint GL::GenBuffer()
{
    GLuint name = 0;
    GenBuffers(1, &name);
    return name;
}

GLuint GL::GenVertexArray()
{
    GLuint name = 0;
    GenVertexArrays(1, &name);
    return name;
}

GLuint GL::GenFramebuffer()
{
    GLuint name = 0;
    GenFramebuffers(1, &name);
    return name;
}

void GL::BufferData(GLenum target, std::span<const float> data, int count, GLenum usage)
{
    // The count is not compared with the span, so it must not exceed data.size(), or the driver
    // reads past the end.
    rawBufferData(target, Bytes<float>(count), data.data(), usage);
}

void GL::BufferData(GLenum target, std::span<const Color> data, int count, GLenum usage)
{
    rawBufferData(target, Bytes<Color>(count), data.data(), usage);
}

void GL::BufferData(GLenum target, std::span<const uint16_t> data, int count, GLenum usage)
{
    rawBufferData(target, Bytes<uint16_t>(count), data.data(), usage);
}

void GL::BufferData(GLenum target, std::span<const uint8_t> data, int count, GLenum usage)
{
    rawBufferData(target, Bytes<uint8_t>(count), data.data(), usage);
}

void GL::TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                    GLenum type, std::span<const uint8_t> pixels)
{
    // The 0 is the border. The span's length is not passed on, so it must cover the whole image; a
    // default-constructed span passes null, which allocates storage without filling it when no
    // unpack buffer is bound.
    rawTexImage2D(target, level, internalFormat, width, height, 0, format, type, pixels.data());
}

void GL::TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                    GLenum type, std::span<const uint32_t> pixels)
{
    rawTexImage2D(target, level, internalFormat, width, height, 0, format, type, pixels.data());
}

void GL::TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                    GLenum type, std::span<const float> pixels)
{
    rawTexImage2D(target, level, internalFormat, width, height, 0, format, type, pixels.data());
}

void GL::TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                       GLenum type, std::span<const uint8_t> pixels)
{
    // Writes into storage that already exists, so a TexImage2D for this level must have come
    // first.
    rawTexSubImage2D(target, level, x, y, width, height, format, type, pixels.data());
}

void GL::TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                       GLenum type, std::span<const uint32_t> pixels)
{
    rawTexSubImage2D(target, level, x, y, width, height, format, type, pixels.data());
}

void GL::TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                       GLenum type, std::span<const float> pixels)
{
    rawTexSubImage2D(target, level, x, y, width, height, format, type, pixels.data());
}

void GL::Uniform(GLint location, std::span<const float> values, int components, int count)
{
    // The span must hold components * count floats: 3 vectors of 4 need 12. Any other component
    // count sets nothing.
    switch (components) {
    case 1:
        Uniform1fv(location, count, values.data());
        break;
    case 2:
        Uniform2fv(location, count, values.data());
        break;
    case 3:
        Uniform3fv(location, count, values.data());
        break;
    case 4:
        Uniform4fv(location, count, values.data());
        break;
    default:
        break;
    }
}

std::string GL::GetString(GLenum name)
{
    // glGetString returns null on an error, and a std::string can't be built from null.
    const GLubyte* text = rawGetString(name);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

float GL::GetFloat(GLenum name)
{
    // OpenGL writes nothing when the query fails, so the result is then 0.
    GLfloat value = 0.0f;
    GetFloatv(name, &value);
    return value;
}

GLint GL::GetShaderInt(GLuint shader, GLenum name)
{
    GLint value = 0;
    GetShaderiv(shader, name, &value);
    return value;
}

GLint GL::GetProgramInt(GLuint program, GLenum name)
{
    GLint value = 0;
    GetProgramiv(program, name, &value);
    return value;
}

void GL::ShaderSource(GLuint shader, const std::vector<std::string>& lines)
{
    std::vector<const char*> pointers;
    pointers.reserve(lines.size());
    for (const std::string& line : lines)
        pointers.push_back(line.c_str());
    // The null lengths mean that each piece ends at its terminator. OpenGL joins the pieces
    // without separators, so a line must bring its own newline, and it copies the text before the
    // pointers go away.
    rawShaderSource(shader, GLsizei(pointers.size()), pointers.data(), nullptr);
}

std::string GL::GetShaderInfoLog(GLuint shader)
{
    // This length includes the terminating null, and is 0 when there is no log.
    const GLint length = GetShaderInt(shader, GL_INFO_LOG_LENGTH);
    std::string log(size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        rawGetShaderInfoLog(shader, length, nullptr, log.data());
    // Building the result from c_str() drops the terminator that the buffer had to make room for.
    return log.c_str();
}

std::string GL::GetProgramInfoLog(GLuint program)
{
    const GLint length = GetProgramInt(program, GL_INFO_LOG_LENGTH);
    std::string log(size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        rawGetProgramInfoLog(program, length, nullptr, log.data());
    return log.c_str();
}

} // namespace ostra
