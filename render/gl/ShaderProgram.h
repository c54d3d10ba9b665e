#pragma once
// Compiling and linking the renderer's GLSL programs. Failures give program
// name 0 and put the compiler's or linker's log in the error log.
#include <span>
#include <string>
#include <string_view>

#include "render/gl/ShaderSource.h"

namespace ostra {

struct ShaderText {
    std::string_view name; // for the log, e.g. "Composite"
    std::string_view vertex;
    std::string_view fragment;
    // The included files of each stage, placed before its text.
    std::string_view vertexIncludes = {};
    std::string_view fragmentIncludes = {};
};

// A program's two stages read from the embedded shader resources, includes
// resolved. Throws std::runtime_error when a file is missing.
struct ShaderProgramSource {
    std::string name;
    IncludedShaderText vertex;
    IncludedShaderText fragment;

    ShaderText Text() const
    {
        return {name, vertex.mainText, fragment.mainText, vertex.includeBlock, fragment.includeBlock};
    }
};
// One stage by its full resource name, e.g. "...Shaders.Poly.vert".
IncludedShaderText LoadShaderStage(const std::string& resourceName);
// resourceName without extension, e.g. "OstraStudio.Resources.Shaders.Poly".
ShaderProgramSource LoadShaderProgramSource(std::string_view resourceName);
inline constexpr std::string_view kShaderResourcePrefix = "OstraStudio.Resources.Shaders.";

// One stage; 0 (with the log in the error log) when it does not compile.
unsigned CompileShaderText(const GlslTarget& target, ShaderStage stage, std::string_view name,
                           std::string_view text, std::string_view includes, std::span<const std::string> defines);
// Links two compiled stages (and deletes them) with attribute i bound to
// location i; 0 (with the log in the error log) when linking fails or a
// stage is missing.
unsigned LinkShaderProgram(const GlslTarget& target, std::string_view name, unsigned vertex, unsigned fragment,
                           std::span<const std::string> attributes);

// Binds the vertex inputs to locations 0, 1, ... in declaration order and,
// where the GLSL version has no layout qualifiers, the fragment output to
// location 0, both before linking. Leaves the program current on success.
unsigned CompileAndLinkProgram(const GlslTarget& target, const ShaderText& text,
                               std::span<const std::string> defines = {});

} // namespace ostra
