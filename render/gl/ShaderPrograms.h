/*
 * Plain records that InitializeShaders fills and DeletePrograms resets to their defaults. Programs
 * with the same set of uniforms share one struct through an alias, so a field added for one of
 * them appears in the others too.
 */
#pragma once
// The linked programs of the OpenGL back end with the locations of their
// uniforms; -1 for a uniform a variant lacks.

namespace ostra {

// 0 means not built or failed to build; ProgramsReady tests for it.
struct ProgramBase {
    unsigned Program = 0;
};

struct DepthProgram : ProgramBase {
    int ScaleBiasUniform = -1;
    int ClipRegionTexUniform = -1;
};

// The last three fields are looked up only for the clip variants and stay -1 in the others.
struct PolyProgram : ProgramBase {
    int ScaleBiasUniform = -1;
    int DashScaleUniform = -1;
    int InvTextureSizeUniform = -1;
    int ClipRegionTexUniform = -1;
    int DepthTexUniform = -1;
};

using LineProgram = PolyProgram;

struct LineSmoothProgram : ProgramBase {
    int ScaleBiasUniform = -1;
    int InvTextureSizeUniform = -1;
    int ClipRegionTexUniform = -1;
    int DepthTexUniform = -1;
};

using ShadowProgram = LineSmoothProgram;
using BlurAmountProgram = LineSmoothProgram;

struct BitmapProgram : ProgramBase {
    int ScaleBiasUniform = -1;
    int TextureUniform = -1;
};

using TextProgram = BitmapProgram;

struct BlurProgram : ProgramBase {
    int ScaleBiasUniform = -1;
    int ColorTextureUniform = -1;
    int BlurAmountTextureUniform = -1;
    int FilterParamsUniform = -1;
    int InvTextureSizeUniform = -1;
    int ClipRegionTexUniform = -1;
    int DepthTexUniform = -1;
};

struct CompositeProgram : ProgramBase {
    int ScaleBiasUniform = -1;
    int TextureUniform = -1;
    int InvTextureSizeUniform = -1;
    int ClipRegionTexUniform = -1;
    int DepthTexUniform = -1;
};

struct DofProgram : ProgramBase {
    int ScaleBiasUniform = -1;
    int KernelUniform = -1;
    int CocBiasScaleUniform = -1;
    int TextureUniform = -1;
};

// The value is the dither flag plus 2 when the target is not the back buffer, so DitherSrgb is 1 +
// 2 = 3. InitializeShaders fills compositePrograms in this order, so renumbering means changing
// its table as well.
enum class CompositePermutation : int {
    PassthroughBackBuffer = 0,
    DitherBackBuffer = 1,
    PassthroughSrgb = 2,
    DitherSrgb = 3,
};

} // namespace ostra
