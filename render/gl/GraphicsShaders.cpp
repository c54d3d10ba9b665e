// Building the back end's programs from the embedded shader files.
#include <string>
#include <vector>

#include "render/gl/Graphics.h"
#include "render/gl/ShaderProgram.h"

namespace ostra {

namespace {

// Program 0 marks a failed build, and asking OpenGL for a location in it would raise an error, so
// the answer is -1 without a call. OpenGL also gives -1 for a name that is not an active uniform,
// and it ignores values set at location -1.
int Location(unsigned program, const char* name) { return program != 0 ? GL::GetUniformLocation(program, name) : -1; }

} // namespace

// Loads one stage with its includes resolved and compiles it for glslTarget, so that member must
// be set first. A missing file throws; a compile error gives 0. The attributes come from the main
// text alone, so a vertex input declared in an included file would not be listed. For a fragment
// stage the list is emptied.
unsigned Graphics::CompileShader(const std::string& resourceName, ShaderStage type,
                                 std::span<const std::string> defines, std::vector<std::string>& attributes)
{
    const IncludedShaderText text = LoadShaderStage(resourceName);
    attributes = type == ShaderStage::Vertex ? ShaderAttributes(text.mainText) : std::vector<std::string>();
    // Finds the dot before the last one, so the log gets the bare shader name:
    // "OstraStudio.Resources.Shaders.Poly.vert" has its last two dots at 29 and 34, and the 4
    // characters from 30 are "Poly".
    const size_t dot = resourceName.rfind('.', resourceName.rfind('.') - 1);
    const std::string name = resourceName.substr(dot + 1, resourceName.rfind('.') - dot - 1);
    return CompileShaderText(glslTarget, type, name, text.mainText, text.includeBlock, defines);
}

// Both stages are compiled even when the first one fails, so a single run logs the errors of both.
// LinkShaderProgram accepts a 0 for either stage, frees the other and returns 0, which is why
// nothing is checked here.
unsigned Graphics::CompileAndLinkProgram(const std::string& resourceName, std::span<const std::string> defines)
{
    std::vector<std::string> attributes, unused;
    const unsigned vertex = CompileShader(resourceName + ".vert", ShaderStage::Vertex, defines, attributes);
    const unsigned fragment = CompileShader(resourceName + ".frag", ShaderStage::Fragment, defines, unused);
    const std::string name = resourceName.substr(resourceName.rfind('.') + 1);
    return LinkShaderProgram(glslTarget, name, vertex, fragment, attributes);
}

// Builds every program for the target and looks up its uniforms. It can be called again for
// another target. A compile or link error leaves that record's Program at 0 and the build goes on,
// so callers learn of it from ProgramsReady; a missing shader file throws instead. Each successful
// link makes its program current, so the last one linked stays bound afterwards.
void Graphics::InitializeShaders(const GlslTarget& target)
{
    // Must come before the records are refilled: overwriting the names would lose the old
    // programs, and a location not looked up below would keep its old value.
    DeletePrograms();
    glslTarget = target;
    // Turns a short name into a resource name by adding the prefix, which already ends in a dot.
    // The defines are copied into a vector because the compile functions take a span of strings.
    const auto build = [&](const char* name, std::initializer_list<std::string> defines) {
        const std::vector<std::string> list(defines);
        return CompileAndLinkProgram(std::string(kShaderResourcePrefix) + name, list);
    };
    // Works on any record that has these three fields, whatever its type.
    const auto clipUniforms = [](auto& record) {
        record.InvTextureSizeUniform = Location(record.Program, "invTextureSize");
        record.ClipRegionTexUniform = Location(record.Program, "clipRegionTex");
        record.DepthTexUniform = Location(record.Program, "depthTex");
    };
    // Without clip the three clip fields are left alone and keep the -1 that DeletePrograms gave
    // them.
    const auto polyUniforms = [&](PolyProgram& record, bool clip) {
        record.ScaleBiasUniform = Location(record.Program, "screenScaleBias");
        record.DashScaleUniform = Location(record.Program, "dashScale");
        if (clip)
            clipUniforms(record);
    };

    // The same shader text is compiled twice, with CLIP defined as 0 and then as 1, giving two
    // separate programs. The line shaders below follow the same pattern.
    polyProgram.Program = build("Poly", {"CLIP 0"});
    polyUniforms(polyProgram, false);
    polyClipProgram.Program = build("Poly", {"CLIP 1"});
    polyUniforms(polyClipProgram, true);
    lineProgram.Program = build("Line", {"CLIP 0"});
    polyUniforms(lineProgram, false);
    lineClipProgram.Program = build("Line", {"CLIP 1"});
    polyUniforms(lineClipProgram, true);
    lineSmoothProgram.Program = build("LineSmooth", {"CLIP 0"});
    lineSmoothProgram.ScaleBiasUniform = Location(lineSmoothProgram.Program, "screenScaleBias");
    lineSmoothClipProgram.Program = build("LineSmooth", {"CLIP 1"});
    lineSmoothClipProgram.ScaleBiasUniform = Location(lineSmoothClipProgram.Program, "screenScaleBias");
    clipUniforms(lineSmoothClipProgram);

    bmpProgram.Program = build("Bitmap", {});
    bmpProgram.ScaleBiasUniform = Location(bmpProgram.Program, "screenScaleBias");
    bmpProgram.TextureUniform = Location(bmpProgram.Program, "tex");
    dofProgram.Program = build("DepthOfField", {});
    dofProgram.ScaleBiasUniform = Location(dofProgram.Program, "screenScaleBias");
    dofProgram.KernelUniform = Location(dofProgram.Program, "blurKernel");
    dofProgram.CocBiasScaleUniform = Location(dofProgram.Program, "blurCocBiasScale");
    dofProgram.TextureUniform = Location(dofProgram.Program, "tex");

    // Both records have the same struct type under two aliases, which lets one list hold pointers
    // to both. They get the clip lookups although they have no CLIP variants.
    for (auto [record, name] : {std::pair{&shadowProgram, "Shadow"}, std::pair{&blurAmountProgram, "BlurAmount"}}) {
        record->Program = build(name, {});
        record->ScaleBiasUniform = Location(record->Program, "screenScaleBias");
        clipUniforms(*record);
    }

    blurHorizontalProgram.Program = build("Blur", {"HORIZONTAL 1", "VERTICAL 0"});
    blurVerticalProgram.Program = build("Blur", {"HORIZONTAL 0", "VERTICAL 1"});
    for (BlurProgram* record : {&blurHorizontalProgram, &blurVerticalProgram}) {
        record->ScaleBiasUniform = Location(record->Program, "screenScaleBias");
        record->ColorTextureUniform = Location(record->Program, "colorTex");
        record->FilterParamsUniform = Location(record->Program, "filterParams");
        record->InvTextureSizeUniform = Location(record->Program, "invTextureSize");
    }
    // The remaining uniforms are split by pass: only the horizontal one looks up the blur amount,
    // only the vertical one the clip region and depth. The fields a pass skips stay at -1.
    blurHorizontalProgram.BlurAmountTextureUniform = Location(blurHorizontalProgram.Program, "blurAmountTex");
    blurVerticalProgram.ClipRegionTexUniform = Location(blurVerticalProgram.Program, "clipRegionTex");
    blurVerticalProgram.DepthTexUniform = Location(blurVerticalProgram.Program, "depthTex");

    // The order must match CompositePermutation, since the index here is the enum's value: entry
    // 2, DITHER 0 with BACKBUFFER 0, is PassthroughSrgb.
    const std::pair<const char*, const char*> compositeDefines[] = {
        {"DITHER 0", "BACKBUFFER 1"}, {"DITHER 1", "BACKBUFFER 1"}, {"DITHER 0", "BACKBUFFER 0"}, {"DITHER 1", "BACKBUFFER 0"}};
    for (int i = 0; i < 4; i++) {
        CompositeProgram& record = compositePrograms[i];
        record.Program = build("Composite", {compositeDefines[i].first, compositeDefines[i].second});
        record.ScaleBiasUniform = Location(record.Program, "screenScaleBias");
        record.TextureUniform = Location(record.Program, "tex");
        clipUniforms(record);
    }

    textProgram.Program = build("Text", {});
    textProgram.ScaleBiasUniform = Location(textProgram.Program, "screenScaleBias");
    textProgram.TextureUniform = Location(textProgram.Program, "tex");
    depthProgram.Program = build("Depth", {"CLIP 0"});
    depthClipProgram.Program = build("Depth", {"CLIP 1"});
    for (DepthProgram* record : {&depthProgram, &depthClipProgram}) {
        record->ScaleBiasUniform = Location(record->Program, "screenScaleBias");
        record->ClipRegionTexUniform = Location(record->Program, "clipRegionTex");
    }
}

// The one list that ProgramsReady and DeletePrograms walk. A new program must be added here, or it
// is neither checked nor deleted. If kProgramCount exceeds the entries listed, the rest are 0 and
// ProgramsReady stays false.
std::array<unsigned, Graphics::kProgramCount> Graphics::Programs() const
{
    return {polyProgram.Program,           polyClipProgram.Program,       lineProgram.Program,
            lineClipProgram.Program,       lineSmoothProgram.Program,     lineSmoothClipProgram.Program,
            bmpProgram.Program,            dofProgram.Program,            shadowProgram.Program,
            blurAmountProgram.Program,     blurHorizontalProgram.Program, blurVerticalProgram.Program,
            compositePrograms[0].Program,  compositePrograms[1].Program,  compositePrograms[2].Program,
            compositePrograms[3].Program,  textProgram.Program,           depthProgram.Program,
            depthClipProgram.Program};
}

// One failed program is enough for false, and so is a call before InitializeShaders, when the
// names are still 0.
bool Graphics::ProgramsReady() const
{
    for (unsigned program : Programs()) {
        if (program == 0)
            return false;
    }
    return true;
}

// Needs the OpenGL context current whenever there are programs to delete. Names of 0 are skipped,
// so a repeated call or one before the first build deletes nothing.
void Graphics::DeletePrograms()
{
    for (unsigned program : Programs()) {
        if (program != 0)
            GL::DeleteProgram(program);
    }
    // Assigning whole records resets the uniform locations to -1 along with the names. Each chain
    // holds records of one type.
    depthProgram = depthClipProgram = {};
    polyProgram = polyClipProgram = lineProgram = lineClipProgram = {};
    lineSmoothProgram = lineSmoothClipProgram = shadowProgram = blurAmountProgram = {};
    bmpProgram = textProgram = {};
    blurHorizontalProgram = blurVerticalProgram = {};
    compositePrograms = {};
    dofProgram = {};
}

} // namespace ostra
