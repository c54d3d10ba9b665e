/*
 * Checks how shader text becomes source for a given GLSL target, and which GL functions are
 * loaded. ResolveShaderIncludes splits a text into an include block and a main text,
 * LoadShaderProgramSource does so for a named program from the resources, and AssembleShaderSource
 * puts the version line and definitions in front. ShaderAttributes reads the vertex inputs from
 * the main text. All of it is tested as strings, without a GL context.
 */
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/gl/GL.h"
#include "render/gl/ShaderProgram.h"
#include "render/gl/ShaderSource.h"

namespace ostra {
namespace {

// The source comes as a list of pieces; joining them lets a search match text that runs across two
// of them.
std::string Joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += part;
    return text;
}

TEST(ShaderSource, VersionLineFollowsTheContext)
{
    struct Case {
        int major, minor;
        bool es3;
        const char* version;
        bool layouts;
    };
    // Desktop 3.0 to 3.2 have version numbers of their own, while 3.3 and later share 330 core, so
    // 4.6 does not get a newer one. ES 3.0 accepts layout locations although its version number is
    // lower than 330.
    const Case cases[] = {
        {3, 0, false, "130", false},     {3, 1, false, "140", false}, {3, 2, false, "150", false},
        {3, 3, false, "330 core", true}, {4, 6, false, "330 core", true}, {3, 0, true, "300 es", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.major) + "." + std::to_string(test.minor));
        const GlslTarget target{test.major, test.minor, test.es3, false, true};
        EXPECT_EQ(GlslVersion(target), test.version);
        EXPECT_EQ(SupportsLayoutLocations(target), test.layouts);
        const auto fragment = AssembleShaderSource(target, ShaderStage::Fragment, {}, "void main() {}\n");
        // GLSL allows nothing but comments and white space before the version directive, so it
        // must be the first piece.
        EXPECT_EQ(fragment.front(), std::string("#version ") + test.version + "\n");
        const std::string text = Joined(fragment);
        // Older GLSL rejects layout qualifiers: the output is bound by name instead.
        EXPECT_EQ(text.find("layout(location = 0) out vec4 outColor;") != std::string::npos, test.layouts);
        // This shorter text is also the end of the layout form, so it matches for all targets; the
        // check above tells the two forms apart.
        EXPECT_NE(text.find("out vec4 outColor;"), std::string::npos);
        EXPECT_NE(text.find("#define FRAG_COLOR outColor\n"), std::string::npos);
        // GLSL ES has no default float precision in fragment shaders, so the text must declare one
        // there.
        EXPECT_EQ(text.find("precision mediump float;") != std::string::npos, test.es3);
    }
}

TEST(ShaderSource, DefinesFollowTheVersionLineNewestFirst)
{
    const std::vector<std::string> defines{"DITHER 1", "BACKBUFFER 0"};
    const auto source = AssembleShaderSource(GlslTarget{}, ShaderStage::Vertex, defines, "body");
    ASSERT_GE(source.size(), 3u);
    // The second define in the list comes out first: DITHER then BACKBUFFER becomes BACKBUFFER
    // then DITHER. A define that relied on an earlier one being written above it would find the
    // order reversed.
    EXPECT_EQ(source[1], "#define BACKBUFFER 0\n");
    EXPECT_EQ(source[2], "#define DITHER 1\n");
    EXPECT_EQ(source.back(), "body");
    const std::string text = Joined(source);
    // A vertex stage has no colour output, so the fragment declaration must be absent.
    EXPECT_EQ(text.find("outColor;"), std::string::npos);
    EXPECT_NE(text.find("#define INTERP_IN noperspective in\n"), std::string::npos);
    EXPECT_NE(text.find("#define SRGB 1\n#define HIGHP \n"), std::string::npos);
}

TEST(ShaderSource, AttributesInDeclarationOrderIncludingConditionalOnes)
{
    // The spacing is deliberately uneven: a tab before the keyword, two spaces after it, a space
    // before a semicolon and a carriage return. Preprocessor conditions are not evaluated, so
    // inClipRegion is listed whether or not DITHER is set, and the uniform is passed over.
    const char* text = "uniform vec4 screenScaleBias;\n"
                       "ATTRIB_IN vec2 inPosition;\n"
                       "#if DITHER\n"
                       "\t  ATTRIB_IN float inClipRegion;\n"
                       "#endif\n"
                       "ATTRIB_IN  vec4 inColor ;\r\n"
                       "void main() {}";
    EXPECT_EQ(ShaderAttributes(text), (std::vector<std::string>{"inPosition", "inClipRegion", "inColor"}));
    EXPECT_TRUE(ShaderAttributes("void main() {}").empty());
}

TEST(ShaderSource, IncludesComeBeforeTheTextAndAreCommentedOutWhereTheyStood)
{
    // Stands in for the resources; an empty result means the file does not exist, which the
    // resolver turns into an exception.
    const auto load = [](std::string_view file) -> std::optional<std::string> {
        if (file == "A.h")
            return std::string("float a;");
        if (file == "B.h")
            return std::string("#include \"A.h\"\nfloat b;"); // not searched again
        return std::nullopt;
    };
    const IncludedShaderText text =
        ResolveShaderIncludes("#include \"B.h\"\nvoid f(); // nothing from //#include \"A.h\" here\n", load);
    // B.h is loaded first, and the include inside it stays as plain text. A.h is then loaded
    // because of the directive in the main text, even though that one stands in a comment. The
    // blocks follow in that order, each ended by a newline.
    EXPECT_EQ(text.includeBlock, "#include \"A.h\"\nfloat b;\nfloat a;\n");
    // Two slashes go in front of each directive, so one already commented gets four. No line is
    // removed, which keeps the line count of the main text.
    EXPECT_EQ(text.mainText, "//#include \"B.h\"\nvoid f(); // nothing from ////#include \"A.h\" here\n");
    EXPECT_THROW(ResolveShaderIncludes("#include <Missing.h>\n", load), std::runtime_error);
    // The last two dotted parts, file name and extension, are cut off and the dot before them
    // stays, so a file name can be appended directly.
    EXPECT_EQ(ShaderResourceFolder("OstraStudio.Resources.Shaders.Poly.vert"), "OstraStudio.Resources.Shaders.");

    const auto source = AssembleShaderSource(GlslTarget{}, ShaderStage::Fragment, {}, "main", "included\n");
    ASSERT_GE(source.size(), 3u);
    // The line directive restarts the numbering after the generated header, so compiler messages
    // count from the included text onwards.
    EXPECT_EQ(source[source.size() - 3], "#line 1\n");
    EXPECT_EQ(source[source.size() - 2], "included\n");
    EXPECT_EQ(source.back(), "main");
}

TEST(ShaderSource, EveryProgramReadsFromTheResourcesWithItsInputsInOrder)
{
    struct Case {
        const char* name;
        std::vector<std::string> inputs;
    };
    const Case cases[] = {
        {"Depth", {"inPosition", "inClipRegion", "inDepth"}},
        {"Poly", {"inPosition", "inColor", "inDash", "inDepth"}},
        {"Line", {"inPosition", "inColor", "inDash", "inDepth"}},
        {"LineSmooth", {"inPosition", "inColor", "inLineDist", "inLineWidth", "inDepth"}},
        {"Bitmap", {"inPosition", "inColor", "inTexCoords", "inDepth"}},
        {"Text", {"inPosition", "inColor", "inTexCoords", "inDepth"}},
        {"Shadow", {"inPosition"}},
        {"BlurAmount", {"inPosition"}},
        {"Blur", {"inPosition"}},
        {"Composite", {"inPosition", "inClipRegion"}},
        {"DepthOfField", {"inPosition", "inTexCoords"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShaderProgramSource source = LoadShaderProgramSource(std::string(kShaderResourcePrefix) + c.name);
        EXPECT_EQ(source.name, c.name);
        // Just the main text is searched, so an input declared in an included file would not
        // appear in this list.
        EXPECT_EQ(ShaderAttributes(source.vertex.mainText), c.inputs);
        EXPECT_FALSE(source.fragment.mainText.empty());
    }
    // The text program's colour include stands behind a line comment.
    EXPECT_NE(LoadShaderProgramSource("OstraStudio.Resources.Shaders.Text").vertex.includeBlock.find("SrgbToLinear"),
              std::string::npos);
    // An unknown program is an error at load time and does not come back as an empty source.
    EXPECT_THROW(LoadShaderProgramSource("OstraStudio.Resources.Shaders.Nothing"), std::runtime_error);
}

TEST(GLEntryPoints, DesktopAndEs3TablesHoldTheirNames)
{
    const std::vector<std::string> desktop = GL::EntryPointNames(false);
    const std::vector<std::string> es3 = GL::EntryPointNames(true);
    // 79 desktop names, 78 on ES 3, plus the shader deletion; desktop GLSL
    // before 3.30 also binds its fragment output by name.
    EXPECT_EQ(desktop.size(), 81u);
    EXPECT_EQ(es3.size(), 79u);
    const auto has = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const char* name : {"glClearDepth", "glPolygonMode", "glBindFragDataLocation", "glDeleteShader",
                             "glGetFramebufferAttachmentParameteriv", "glCopyTexSubImage2D", "glVertexAttribIPointer"})
        EXPECT_TRUE(has(desktop, name)) << name;
    // ES takes the clear depth as a float through a differently named function and has no polygon
    // mode, so neither desktop name may be asked for there.
    EXPECT_TRUE(has(es3, "glClearDepthf"));
    EXPECT_FALSE(has(es3, "glClearDepth"));
    EXPECT_FALSE(has(es3, "glPolygonMode"));
    // Removing repeats compares neighbours, so the copy is sorted first; if nothing is removed, no
    // name is listed twice.
    std::vector<std::string> sorted = desktop;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
}

} // namespace
} // namespace ostra
