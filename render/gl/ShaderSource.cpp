/*
 * Prepares GLSL source as text, without calling OpenGL. ResolveShaderIncludes separates included
 * files from the main text, and AssembleShaderSource puts both behind a preamble whose macros let
 * the same shader serve desktop and ES targets. ShaderAttributes finds the vertex inputs by one of
 * those macros, ATTRIB_IN. The version choice and the layout qualifier test use the same
 * threshold, 3.3 or ES 3, and have to change together.
 */
#include "render/gl/ShaderSource.h"

#include <stdexcept>

namespace ostra {

namespace {

// Runs of separators give no empty tokens, so "ATTRIB_IN  vec2 pos;" split at spaces and
// semicolons gives three. The tokens are views into line and are valid only as long as its text
// is.
std::vector<std::string_view> SplitTokens(std::string_view line, std::string_view separators)
{
    std::vector<std::string_view> tokens;
    size_t start = 0;
    while (start < line.size()) {
        const size_t end = line.find_first_of(separators, start);
        const size_t stop = end == std::string_view::npos ? line.size() : end;
        if (stop > start)
            tokens.push_back(line.substr(start, stop - start));
        start = stop + 1;
    }
    return tokens;
}

} // namespace

std::string GlslVersion(const GlslTarget& target)
{
    if (target.es3)
        return "300 es";
    // Anything from 3.3 up gets the same version, so a 4.6 context also compiles as "330 core".
    const bool newer = target.major > 3 || (target.major == 3 && target.minor >= 3);
    if (newer)
        return "330 core";
    // With major version 3 only minors 0 to 2 arrive here; 3.2, for example, gives "150".
    switch (target.minor) {
    case 0:
        return "130";
    case 1:
        return "140";
    case 2:
        return "150";
    default:
        return std::to_string(target.major) + std::to_string(target.minor) + "0 core";
    }
}

bool SupportsLayoutLocations(const GlslTarget& target)
{
    return target.es3 || target.major > 3 || (target.major == 3 && target.minor >= 3);
}

// The order of the pieces matters: #version has to come first, and the macros must precede the
// include block and main text that use them.
std::vector<std::string> AssembleShaderSource(const GlslTarget& target, ShaderStage stage,
                                              std::span<const std::string> defines, std::string_view mainText,
                                              std::string_view includeBlock)
{
    const bool fragment = stage == ShaderStage::Fragment;
    std::vector<std::string> source;
    source.push_back("#version " + GlslVersion(target) + "\n");
    // Defines are written last to first: {"HORIZONTAL 1", "VERTICAL 0"} puts VERTICAL on top.
    for (auto define = defines.rbegin(); define != defines.rend(); ++define)
        source.push_back("#define " + *define + "\n");
    // ES fragment shaders have no default float precision, so one must be declared before any
    // float is used.
    if (target.es3)
        source.push_back(fragment ? "precision mediump float;" : "precision highp float;");
    // Ends the precision line, which has no newline of its own; a #define must start on a new
    // line.
    source.push_back("\n");
    if (!fragment)
        source.push_back("\n");
    else if (SupportsLayoutLocations(target))
        source.push_back(std::string("layout(location = 0) out vec4 ") + kFragmentOutputName + ";\n");
    else
        source.push_back(std::string("out vec4 ") + kFragmentOutputName + ";\n");
    source.push_back("#define ATTRIB_IN in\n");
    // ES 3 has no noperspective qualifier, so there INTERP_IN and INTERP_OUT interpolate with
    // perspective.
    const std::string interpolation = target.es3 ? "" : "noperspective ";
    source.push_back("#define INTERP_IN " + interpolation + "in\n");
    source.push_back("#define INTERP_OUT " + interpolation + "out\n");
    source.push_back("#define INTERP_PERSPECTIVE_IN in\n");
    source.push_back("#define INTERP_PERSPECTIVE_OUT out\n");
    source.push_back("#define TEX texture\n");
    source.push_back("#define TEXPROJ textureProj\n");
    source.push_back(std::string("#define OSTRASTUDIO_INTEL ") + (target.intel ? "1" : "0") + "\n");
    source.push_back("#define OSTRASTUDIO_MOBILE 0\n");
    source.push_back(std::string("#define SRGB ") + (target.srgb ? "1" : "0") + "\n");
    source.push_back("#define HIGHP \n");
    source.push_back(std::string("#define FRAG_COLOR ") + kFragmentOutputName + "\n");
    // Restarts line counting after the preamble, so lines in the compiler's log count from the
    // include block, or from the main text when there are no includes.
    source.push_back("#line 1\n");
    source.push_back(std::string(includeBlock));
    source.push_back(std::string(mainText));
    return source;
}

// Each #include line is commented out rather than removed, which keeps the main text's line count,
// and its file is appended to includeBlock in order of appearance. A file named twice is added
// twice. Included text is not searched for further includes.
IncludedShaderText ResolveShaderIncludes(std::string_view text, const ShaderFileLoader& load)
{
    static constexpr std::string_view kInclude = "#include";
    IncludedShaderText result;
    result.mainText = std::string(text);
    size_t at = 0;
    while ((at = result.mainText.find(kInclude, at)) != std::string::npos) {
        const size_t lineEnd = result.mainText.find('\n', at);
        const std::string_view rest = std::string_view(result.mainText).substr(
            at, lineEnd == std::string::npos ? std::string_view::npos : lineEnd - at);
        const auto tokens = SplitTokens(rest, " \t\r\n;\"");
        // Copied into a string because the tokens point into mainText, which the insert below
        // changes.
        const std::string fileName = tokens.size() > 1 ? std::string(tokens[1]) : std::string();
        const std::optional<std::string> included = load(fileName);
        if (!included)
            throw std::runtime_error("Shader include not found: " + fileName);
        result.includeBlock += *included + "\n";
        result.mainText.insert(at, "//");
        // Steps over the inserted "//" and the 8 characters of "#include"; otherwise the search
        // would find the same directive again.
        at += 2 + kInclude.size();
    }
    return result;
}

std::string ShaderResourceFolder(std::string_view resourceName)
{
    const size_t last = resourceName.rfind('.');
    // Testing for a dot at position 0 keeps last - 1 from wrapping around. With fewer than two
    // dots the folder is empty; otherwise it keeps its final dot.
    const size_t secondToLast = last == std::string_view::npos || last == 0 ? std::string_view::npos
                                                                           : resourceName.rfind('.', last - 1);
    return secondToLast == std::string_view::npos ? std::string() : std::string(resourceName.substr(0, secondToLast + 1));
}

// The order found here becomes the attribute locations, so moving a declaration in the shader
// changes them. A declaration needs its own line, with ATTRIB_IN first and the name last:
// "ATTRIB_IN vec2 pos;" yields "pos".
std::vector<std::string> ShaderAttributes(std::string_view vertexText)
{
    std::vector<std::string> attributes;
    size_t start = 0;
    // A start equal to the size is allowed: text ending in a newline gives one last empty line,
    // which has no tokens.
    while (start <= vertexText.size()) {
        const size_t end = vertexText.find('\n', start);
        const std::string_view line =
            vertexText.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const auto tokens = SplitTokens(line, " \t\r;");
        if (!tokens.empty() && tokens.front() == "ATTRIB_IN")
            attributes.emplace_back(tokens.back());
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return attributes;
}

} // namespace ostra
