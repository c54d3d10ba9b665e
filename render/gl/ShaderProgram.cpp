#include "render/gl/ShaderProgram.h"

#include <vector>

#include "platform/log/Log.h"
#include "render/gl/GL.h"

namespace ostra {

namespace {

std::string ShaderInfoLog(GLuint shader)
{
    GLint length = 0;
    GL::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        GL::GetShaderInfoLog(shader, length, nullptr, log.data());
    return log.c_str();
}

std::string ProgramInfoLog(GLuint program)
{
    GLint length = 0;
    GL::GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        GL::GetProgramInfoLog(program, length, nullptr, log.data());
    return log.c_str();
}

GLuint CompileShader(const GlslTarget& target, ShaderStage stage, std::string_view name, std::string_view text,
                     std::span<const std::string> defines)
{
    const std::vector<std::string> source = AssembleShaderSource(target, stage, defines, text);
    std::vector<const char*> lines;
    for (const std::string& line : source)
        lines.push_back(line.c_str());
    const GLuint shader = GL::CreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    GL::ShaderSource(shader, GLsizei(lines.size()), lines.data(), nullptr);
    GL::CompileShader(shader);
    GLint compiled = GL_FALSE;
    GL::GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        const char* suffix = stage == ShaderStage::Vertex ? ".vert" : ".frag";
        Log::LogMessage(LogSeverity::Error, "Error compiling shader " + std::string(name) + suffix + ": " +
                                                ShaderInfoLog(shader));
        GL::DeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

unsigned CompileAndLinkProgram(const GlslTarget& target, const ShaderText& text, std::span<const std::string> defines)
{
    const GLuint vertex = CompileShader(target, ShaderStage::Vertex, text.name, text.vertex, defines);
    const GLuint fragment = CompileShader(target, ShaderStage::Fragment, text.name, text.fragment, defines);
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
    const std::vector<std::string> attributes = ShaderAttributes(text.vertex);
    for (size_t i = 0; i < attributes.size(); i++)
        GL::BindAttribLocation(program, GLuint(i), attributes[i].c_str());
    if (!SupportsLayoutLocations(target))
        GL::BindFragDataLocation(program, 0, kFragmentOutputName);
    GL::LinkProgram(program);
    // The program keeps the compiled code; the shader objects can go.
    GL::DeleteShader(vertex);
    GL::DeleteShader(fragment);
    GLint linked = GL_FALSE;
    GL::GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        Log::LogMessage(LogSeverity::Error, "Error linking program " + std::string(text.name) + ": " +
                                                ProgramInfoLog(program));
        GL::DeleteProgram(program);
        return 0;
    }
    GL::UseProgram(program);
    return program;
}

} // namespace ostra
