#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/gl/ShaderSource.h"

namespace ostra {
namespace {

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
        EXPECT_EQ(fragment.front(), std::string("#version ") + test.version + "\n");
        const std::string text = Joined(fragment);
        // Older GLSL rejects layout qualifiers: the output is bound by name instead.
        EXPECT_EQ(text.find("layout(location = 0) out vec4 outColor;") != std::string::npos, test.layouts);
        EXPECT_NE(text.find("out vec4 outColor;"), std::string::npos);
        EXPECT_NE(text.find("#define FRAG_COLOR outColor\n"), std::string::npos);
        EXPECT_EQ(text.find("precision mediump float;") != std::string::npos, test.es3);
    }
}

TEST(ShaderSource, DefinesFollowTheVersionLineNewestFirst)
{
    const std::vector<std::string> defines{"DITHER 1", "BACKBUFFER 0"};
    const auto source = AssembleShaderSource(GlslTarget{}, ShaderStage::Vertex, defines, "body");
    ASSERT_GE(source.size(), 3u);
    EXPECT_EQ(source[1], "#define BACKBUFFER 0\n");
    EXPECT_EQ(source[2], "#define DITHER 1\n");
    EXPECT_EQ(source.back(), "body");
    const std::string text = Joined(source);
    EXPECT_EQ(text.find("outColor;"), std::string::npos);
    EXPECT_NE(text.find("#define INTERP_IN noperspective in\n"), std::string::npos);
    EXPECT_NE(text.find("#define SRGB 1\n#define HIGHP \n"), std::string::npos);
}

TEST(ShaderSource, AttributesInDeclarationOrderIncludingConditionalOnes)
{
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

} // namespace
} // namespace ostra
