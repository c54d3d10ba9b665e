#pragma once
// Assembles the text handed to the GLSL compiler: a version line that follows
// the context, the defines, and the macros that let one shader text serve
// desktop GLSL and GLSL ES 3.00.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

enum class ShaderStage { Vertex, Fragment };

struct GlslTarget {
    int major = 3;
    int minor = 3;
    bool es3 = false;
    bool intel = false;
    bool srgb = true;
};

// "300 es" on OpenGL ES 3; on desktop "130", "140" or "150" for 3.0 to 3.2
// and "330 core" for 3.3 and anything newer.
std::string GlslVersion(const GlslTarget& target);

// Layout-location qualifiers need GLSL 3.30 (or ES 3.00); older targets get
// their fragment output bound by name before linking instead.
bool SupportsLayoutLocations(const GlslTarget& target);

// The name every fragment shader writes its colour to.
inline constexpr const char* kFragmentOutputName = "outColor";

// The strings for glShaderSource, in order. Each define goes directly after
// the version line, in front of the previous ones; the included files come
// just before the main text.
std::vector<std::string> AssembleShaderSource(const GlslTarget& target, ShaderStage stage,
                                              std::span<const std::string> defines, std::string_view mainText,
                                              std::string_view includeBlock = {});

// A shader file with its includes pulled out: every "#include" (also one
// behind a line comment) names, as the next token, a file of the same
// folder; the files' texts, in the order found, make the include block and
// each occurrence is commented out. Included files are not searched again.
struct IncludedShaderText {
    std::string includeBlock;
    std::string mainText;
};
using ShaderFileLoader = std::function<std::optional<std::string>(std::string_view fileName)>;
// Throws std::runtime_error naming the file when an included file is missing.
IncludedShaderText ResolveShaderIncludes(std::string_view text, const ShaderFileLoader& load);
// "OstraStudio.Resources.Shaders.Poly.vert" -> "OstraStudio.Resources.Shaders."
std::string ShaderResourceFolder(std::string_view resourceName);

// The names of the inputs declared through ATTRIB_IN, in declaration order:
// attribute i is bound to location i.
std::vector<std::string> ShaderAttributes(std::string_view vertexText);

} // namespace ostra
