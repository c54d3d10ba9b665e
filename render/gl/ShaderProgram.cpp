/*
 * Turns embedded shader files into linked OpenGL programs. Text is loaded with its includes,
 * assembled with a preamble for the target, compiled per stage and then linked. A missing file
 * throws, while compile and link errors are logged and travel on as 0, so a failed stage can be
 * handed straight to the linker step. Compiling and linking need a current OpenGL context.
 */
#include "render/gl/ShaderProgram.h"

#include <stdexcept>
#include <vector>

#include "platform/Resources.h"
#include "platform/log/Log.h"
#include "render/gl/GL.h"

namespace ostra {

namespace {

// Keeps a missing resource (nullopt) apart from an empty one (an empty string). The size is passed
// along because the bytes need no terminating zero.
std::optional<std::string> ResourceText(std::string_view name)
{
    const auto bytes = Resources::Find(name);
    if (!bytes)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

} // namespace

IncludedShaderText LoadShaderStage(const std::string& resourceName)
{
    const std::optional<std::string> text = ResourceText(resourceName);
    if (!text)
        throw std::runtime_error("Shader resource not found: " + resourceName);
    const std::string folder = ShaderResourceFolder(resourceName);
    // Includes are looked up beside the shader: for "OstraStudio.Resources.Shaders.Poly.vert" the
    // file name is appended to "OstraStudio.Resources.Shaders.".
    return ResolveShaderIncludes(*text, [&](std::string_view file) { return ResourceText(folder + std::string(file)); });
}

ShaderProgramSource LoadShaderProgramSource(std::string_view resourceName)
{
    ShaderProgramSource source;
    const size_t dot = resourceName.rfind('.');
    source.name = std::string(dot == std::string_view::npos ? resourceName : resourceName.substr(dot + 1));
    source.vertex = LoadShaderStage(std::string(resourceName) + ".vert");
    source.fragment = LoadShaderStage(std::string(resourceName) + ".frag");
    return source;
}

unsigned CompileShaderText(const GlslTarget& target, ShaderStage stage, std::string_view name,
                           std::string_view text, std::string_view includes, std::span<const std::string> defines)
{
    const GLuint shader = GL::CreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    GL::ShaderSource(shader, AssembleShaderSource(target, stage, defines, text, includes));
    GL::CompileShader(shader);
    if (GL::GetShaderInt(shader, GL_COMPILE_STATUS) != GL_TRUE) {
        const char* suffix = stage == ShaderStage::Vertex ? ".vert" : ".frag";
        Log::LogMessage(LogSeverity::Error, "Error compiling shader " + std::string(name) + suffix + ": " +
                                                GL::GetShaderInfoLog(shader));
        // The log has to be read before the shader is deleted. The caller gets 0 and has nothing
        // to free.
        GL::DeleteShader(shader);
        return 0;
    }
    return shader;
}

unsigned LinkShaderProgram(const GlslTarget& target, std::string_view name, unsigned vertex, unsigned fragment,
                           std::span<const std::string> attributes)
{
    // Takes over both shaders even on failure: a stage that did compile is deleted here, so
    // callers never free one.
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0)
            GL::DeleteShader(vertex);
        if (fragment != 0)
            GL::DeleteShader(fragment);
        return 0;
    }
    const GLuint program = GL::CreateProgram();
    GL::AttachShader(program, vertex);
    GL::AttachShader(program, fragment);
    // Attribute bindings take effect only at the next link, so they must precede LinkProgram. The
    // index in the list becomes the location: the third attribute gets 2.
    for (size_t i = 0; i < attributes.size(); i++)
        GL::BindAttribLocation(program, GLuint(i), attributes[i].c_str());
    // Targets with layout qualifiers have location 0 written into the source by
    // AssembleShaderSource instead.
    if (!SupportsLayoutLocations(target))
        GL::BindFragDataLocation(program, 0, kFragmentOutputName);
    GL::LinkProgram(program);
    // The program keeps the compiled code; the shader objects can go.
    GL::DeleteShader(vertex);
    GL::DeleteShader(fragment);
    if (GL::GetProgramInt(program, GL_LINK_STATUS) != GL_TRUE) {
        Log::LogMessage(LogSeverity::Error, "Error linking program " + std::string(name) + ": " +
                                                GL::GetProgramInfoLog(program));
        GL::DeleteProgram(program);
        return 0;
    }
    GL::UseProgram(program);
    return program;
}

// For text already in memory. Attributes are taken from the vertex text, not from its includes, so
// inputs have to be declared there to get a fixed location.
unsigned CompileAndLinkProgram(const GlslTarget& target, const ShaderText& text, std::span<const std::string> defines)
{
    const GLuint vertex =
        CompileShaderText(target, ShaderStage::Vertex, text.name, text.vertex, text.vertexIncludes, defines);
    const GLuint fragment =
        CompileShaderText(target, ShaderStage::Fragment, text.name, text.fragment, text.fragmentIncludes, defines);
    return LinkShaderProgram(target, text.name, vertex, fragment, ShaderAttributes(text.vertex));
}

} // namespace ostra
