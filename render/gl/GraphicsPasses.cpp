// The frame passes of the OpenGL back end: frame state and clears, the depth
// pre-pass, shadow, blur and the composite.
#include "render/gl/Graphics.h"

namespace ostra {

// Sets the blend, depth and viewport state that the later passes build on, whether or not a clear
// is asked for.
void Graphics::Initialize(bool clear, Color clearColor)
{
    // OpenGL ES 3 has no polygon mode call.
    if (!GL::IsOpenGLES3())
        GL::PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    GL::Viewport(screenRectFlip.x, screenRectFlip.y, screenRectFlip.width, screenRectFlip.height);
    GL::Disable(GL_CULL_FACE);
    GL::Enable(GL_BLEND);
    GL::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GL::Enable(GL_DEPTH_TEST);
    GL::DepthFunc(GL_ALWAYS);
    // The depth mask also governs clears, and DrawDepthPrepass leaves it off. Without this line
    // the depth clear below would do nothing from the second frame on.
    GL::DepthMask(GL_TRUE);
    GL::Disable(GL_STENCIL_TEST);
    GL::Disable(GL_SCISSOR_TEST);
    if (!clear)
        return;
    float r, g, b, a;
    clearColor.ToLinear(srgb, r, g, b, a);
    // Depth is cleared to 0 because larger values win here: the pre-pass tests with GL_GREATER.
    GL::ClearDepth(0.0f);
    GL::ClearColor(r, g, b, a);
    if (intel) {
        // Colour clears are drawn on these GPUs; depth is still cleared.
        GL::Clear(GL_DEPTH_BUFFER_BIT);
        ClearWithQuad(clearColor, true, true);
    } else {
        GL::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

// The depth test stays enabled and simply accepts everything. Reopening the colour mask makes
// drawing visible again whatever mask was set before.
void Graphics::DisableDepthTest()
{
    GL::DepthFunc(GL_ALWAYS);
    GL::ColorMask(true, true, true, true);
}

// Replaces a colour clear with a single triangle drawn by the polygon program. The mask separates
// colour from alpha, so with clearColor false and clearAlpha true only the alpha channel changes.
// All channels are writable again on return, while the depth function stays at GL_ALWAYS.
void Graphics::ClearWithQuad(Color color, bool clearColor, bool clearAlpha)
{
    GL::ColorMask(clearColor, clearColor, clearColor, clearAlpha);
    GL::UseProgram(polyProgram.Program);
    GL::BindVertexArray(polyVao);
    GL::Uniform(polyProgram.ScaleBiasUniform, viewportScaleBias, 4);
    GL::Uniform(polyProgram.DashScaleUniform, 0.0f);
    GL::DepthFunc(GL_ALWAYS);
    // One triangle is enough, hence 6 position floats, 3 colours, 3 depth bytes and 3 indices
    // below.
    MakeFullScreenTriangle(color);
    BindAndUpdateVertexBuffer(vertexBuffer, vtxArray, 6, 0, 2);
    BindAndUpdateColorBuffer(colorBuffer, colArray, 3, 1);
    // The polygon program reads no dash code, so none is bound.
    BindAndUpdateByteBuffer(depthBuffer, depArray, 3, 3, true);
    BindAndUpdateIndexBuffer(indexBuffer, idxArray, 3);
    GL::DrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, size_t(0));
    GL::ColorMask(true, true, true, true);
}

// Writes depth only, from the quads already collected in vtxArray, clpArray and depArray.
// GL_GREATER keeps the highest depth at each pixel: where quads of depth 10 and 20 overlap, 20
// remains, and a list drawn at 10 then fails GL_EQUAL there. A quad of depth 0 never passes over
// the cleared 0.
bool Graphics::DrawDepthPrepass(bool clip, int numVertices)
{
    GL::DepthMask(GL_TRUE);
    GL::DepthFunc(GL_GREATER);
    GL::ColorMask(false, false, false, false);
    if (numVertices > 0) {
        const DepthProgram& program = clip ? depthClipProgram : depthProgram;
        GL::UseProgram(program.Program);
        GL::BindVertexArray(depthVao);
        GL::Uniform(program.ScaleBiasUniform, viewportScaleBias, 4);
        BindTextureUnit(0, clipRegionTexture, program.ClipRegionTexUniform);
        BindAndUpdateVertexBuffer(vertexBuffer, vtxArray, 2 * numVertices, 0, 2);
        // Not normalized, so the shader gets the clip region byte as its plain value; the depth
        // byte below is normalized.
        BindAndUpdateByteBuffer(clipRegionBuffer, clpArray, numVertices, 1, false);
        BindAndUpdateByteBuffer(depthBuffer, depArray, numVertices, 2, true);
        GL::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIdxBuffer);
        // Four vertices make a quad of six indices, so 8 vertices give 12 indices.
        GL::DrawElements(GL_TRIANGLES, numVertices / 4 * 6, GL_UNSIGNED_SHORT, size_t(0));
    }
    // Runs even when there were no vertices. Freezing depth and testing for equality is what
    // limits later lists to the layer visible at each pixel.
    GL::DepthMask(GL_FALSE);
    GL::DepthFunc(GL_EQUAL);
    GL::ColorMask(true, true, true, true);
    return true;
}

// Uniforms go to the program in use, so UseProgram has to come before this call.
void Graphics::SetFrameUniforms(int scaleBias, int invTextureSize)
{
    GL::Uniform(scaleBias, viewportScaleBias, 4);
    GL::Uniform(invTextureSize, 1.0f / float(screenRect.width), 1.0f / float(screenRect.height));
}

// Uploads positions only, into whichever vertex array the calling pass has bound. MakeQuad
// overwrites vtxArray, so geometry still waiting there must have been drawn before.
void Graphics::DrawFullFrameQuad()
{
    MakeQuad(0, 0, screenRect.width, screenRect.height);
    BindAndUpdateVertexBuffer(vertexBuffer, vtxArray, 8, 0, 2);
    GL::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIdxBuffer);
    GL::DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, size_t(0));
}

// Covers the whole frame with one quad and leaves it to the shader to find the shadow from the
// clip region and depth textures. Blending is not touched, so the state from Initialize or
// DrawBlur applies.
void Graphics::DrawShadow()
{
    GL::DepthFunc(GL_ALWAYS);
    GL::UseProgram(shadowProgram.Program);
    GL::BindVertexArray(shadowVao);
    SetFrameUniforms(shadowProgram.ScaleBiasUniform, shadowProgram.InvTextureSizeUniform);
    BindTextureUnit(0, clipRegionTexture, shadowProgram.ClipRegionTexUniform);
    BindTextureUnit(1, depthTexture, shadowProgram.DepthTexUniform);
    DrawFullFrameQuad();
    GL::DepthFunc(GL_EQUAL);
}

// Redraws just the dithered areas from sourceTexture into target. Without such areas it returns
// before binding anything, so the caller's framebuffer stays in place; otherwise target becomes
// currentFbo. Depth function and blending are the caller's job.
void Graphics::DrawDitherResolve(GLuint target, CompositePermutation permutation, int sourceTexture, bool blurred,
                                 int dilate)
{
    int numVertices = 0;
    if (!BuildCompositeDitherGeometry(screenRect.width, screenRect.height, blurred, dilate, numVertices))
        return;
    // The permutation is used directly as an index, so its values must stay within the four
    // entries of compositePrograms.
    const CompositeProgram& program = compositePrograms[int(permutation)];
    const bool dither =
        permutation == CompositePermutation::DitherBackBuffer || permutation == CompositePermutation::DitherSrgb;
    BindFramebuffer(int(target));
    GL::UseProgram(program.Program);
    GL::BindVertexArray(compositeVao);
    SetFrameUniforms(program.ScaleBiasUniform, program.InvTextureSizeUniform);
    BindTextureUnit(0, sourceTexture, program.TextureUniform);
    // Only the dither programs look at clip regions and depth; the pass-through ones sample a
    // single texture.
    if (dither) {
        BindTextureUnit(1, clipRegionTexture, program.ClipRegionTexUniform);
        BindTextureUnit(2, depthTexture, program.DepthTexUniform);
    }
    BindAndUpdateVertexBuffer(vertexBuffer, vtxArray, 2 * numVertices, 0, 2);
    if (dither)
        BindAndUpdateByteBuffer(clipRegionBuffer, clpArray, numVertices, 1, false);
    GL::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIdxBuffer);
    GL::DrawElements(GL_TRIANGLES, numVertices / 4 * 6, GL_UNSIGNED_SHORT, size_t(0));
}

// Runs the blur in two directions: colour goes horizontally into the temporary texture, then
// vertically back into the colour texture. No step may sample the texture it is drawing into,
// which is why the temporary one is needed. Blending is off so each pass replaces pixels. If the
// frame goes elsewhere next, the caller must bind that target, since fboColorOnly is left bound.
void Graphics::DrawBlur()
{
    GL::DepthFunc(GL_ALWAYS);
    GL::Disable(GL_BLEND);

    // Blurred dithered regions are resolved first, so the blur sees their
    // blend rather than the checkerboard: copy them out (one pixel wider for
    // the neighbours), then rebuild them from the copy.
    int numVertices = 0;
    // Serves as the test for whether such regions exist. DrawDitherResolve builds the geometry
    // again for each call, since the copy is dilated by 1 and the rebuild by 0.
    if (BuildCompositeDitherGeometry(screenRect.width, screenRect.height, true, 1, numVertices)) {
        DrawDitherResolve(GLuint(fboBlurTemp), CompositePermutation::PassthroughSrgb, colorTexture, true, 1);
        GL::BindTexture(GL_TEXTURE_2D, GLuint(blurTempTexture));
        // The temporary texture normally filters linearly, which would mix neighbouring
        // checkerboard pixels. Nearest filtering keeps each one distinct for the rebuild.
        GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        DrawDitherResolve(GLuint(fboColorOnly), CompositePermutation::DitherSrgb, blurTempTexture, true, 0);
    }

    // Writes a single-channel blur amount for every pixel, which has to exist before the
    // horizontal pass reads it.
    BindFramebuffer(fboBlurAmount);
    GL::UseProgram(blurAmountProgram.Program);
    GL::BindVertexArray(blurVao);
    SetFrameUniforms(blurAmountProgram.ScaleBiasUniform, blurAmountProgram.InvTextureSizeUniform);
    BindTextureUnit(0, clipRegionTexture, blurAmountProgram.ClipRegionTexUniform);
    BindTextureUnit(1, depthTexture, blurAmountProgram.DepthTexUniform);
    DrawFullFrameQuad();

    const float width = float(screenRect.width), height = float(screenRect.height);
    BindFramebuffer(fboBlurTemp);
    GL::UseProgram(blurHorizontalProgram.Program);
    SetFrameUniforms(blurHorizontalProgram.ScaleBiasUniform, blurHorizontalProgram.InvTextureSizeUniform);
    // Blur size and its inverse, then the size of one texel: an 800 x 600 frame gives 0.00125 and
    // about 0.00167.
    GL::Uniform(blurHorizontalProgram.FilterParamsUniform, blurSize, 1.0f / blurSize, 1.0f / width, 1.0f / height);
    BindTextureUnit(0, colorTexture, blurHorizontalProgram.ColorTextureUniform);
    // Applies to colorTexture because unit 0 is still active, so both filter calls must come
    // before unit 1 is bound.
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    BindTextureUnit(1, blurAmountTexture, blurHorizontalProgram.BlurAmountTextureUniform);
    DrawFullFrameQuad();

    BindFramebuffer(fboColorOnly);
    // The horizontal pass left unit 1 active, so unit 0 is selected explicitly. colorTexture then
    // returns to the nearest filtering it was created with, so the composite reads exact pixels.
    GL::ActiveTexture(GL_TEXTURE0);
    GL::BindTexture(GL_TEXTURE_2D, GLuint(colorTexture));
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GL::UseProgram(blurVerticalProgram.Program);
    SetFrameUniforms(blurVerticalProgram.ScaleBiasUniform, blurVerticalProgram.InvTextureSizeUniform);
    GL::Uniform(blurVerticalProgram.FilterParamsUniform, blurSize, 1.0f / blurSize, 1.0f / width, 1.0f / height);
    BindTextureUnit(0, blurTempTexture, blurVerticalProgram.ColorTextureUniform);
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    BindTextureUnit(2, clipRegionTexture, blurVerticalProgram.ClipRegionTexUniform);
    BindTextureUnit(3, depthTexture, blurVerticalProgram.DepthTexUniform);
    DrawFullFrameQuad();

    GL::Enable(GL_BLEND);
    GL::DepthFunc(GL_EQUAL);
}

// Copies the finished colour texture into the bound framebuffer, which must not be one that has
// colorTexture attached. The back buffer variant is chosen because BindFramebuffer switches sRGB
// encoding off for framebuffer 0.
void Graphics::DrawComposite(bool backbuffer)
{
    GL::DepthFunc(GL_ALWAYS);
    const CompositeProgram& program =
        compositePrograms[int(backbuffer ? CompositePermutation::PassthroughBackBuffer
                                         : CompositePermutation::PassthroughSrgb)];
    GL::UseProgram(program.Program);
    GL::BindVertexArray(compositeVao);
    SetFrameUniforms(program.ScaleBiasUniform, program.InvTextureSizeUniform);
    BindTextureUnit(0, colorTexture, program.TextureUniform);
    DrawFullFrameQuad();
    // Draws over the plain copy where regions are dithered. Regions with blurred set were already
    // rebuilt in DrawBlur, so false is passed here. Using currentFbo as the target keeps the
    // binding as it was.
    if (anyDitheredClipRegions)
        DrawDitherResolve(GLuint(currentFbo),
                          backbuffer ? CompositePermutation::DitherBackBuffer : CompositePermutation::DitherSrgb,
                          colorTexture, false, 0);
    GL::DepthFunc(GL_EQUAL);
}

void Graphics::DrawDownscale()
{
    const CompositeProgram& program = compositePrograms[int(CompositePermutation::PassthroughSrgb)];
    GL::DepthFunc(GL_ALWAYS);
    GL::UseProgram(program.Program);
    GL::BindVertexArray(compositeVao);
    SetFrameUniforms(program.ScaleBiasUniform, program.InvTextureSizeUniform);
    BindTextureUnit(0, colorTexture, program.TextureUniform);
    DrawFullFrameQuad();
    GL::DepthFunc(GL_EQUAL);
}

void Graphics::DrawDepthOfField(int textureId, int x, int y, int width, int height, int blurStartY, float blurScale)
{
    GL::DepthFunc(GL_ALWAYS);
    GL::UseProgram(dofProgram.Program);
    GL::BindVertexArray(dofVao);
    GL::Uniform(dofProgram.ScaleBiasUniform, viewportScaleBias, 4);
    const std::vector<float> kernel = GetDepthOfFieldKernel(width, height, blurScale);
    // Four floats form one vector, so the count passed is a quarter of the kernel's length.
    GL::Uniform(dofProgram.KernelUniform, kernel, 4, int(kernel.size() / 4));
    // v runs from 1 at the top to 0 at the bottom; the blur grows from 0 at
    // blurStartY to full strength at the bottom.
    const float start = height > 0 ? 1.0f - float(blurStartY) / float(height) : 1.0f;
    // With height 200 and blurStartY 50, start is 0.75, the bias -0.75 and the scale about -1.33.
    // Taking (v + bias) * scale then gives 0 at v = 0.75 and 1 at v = 0. A start at or below the
    // bottom edge makes the scale 0, which avoids the division and leaves no blur.
    GL::Uniform(dofProgram.CocBiasScaleUniform, -start, start > 0.0f ? -1.0f / start : 0.0f);
    BindTextureUnit(0, textureId, dofProgram.TextureUniform);
    MakeQuad(x, y, width, height);
    BindAndUpdateVertexBuffer(vertexBuffer, vtxArray, 8, 0, 2);
    BindAndUpdateVertexBuffer(texCoordBuffer, texArray, 8, 1, 2);
    GL::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIdxBuffer);
    GL::DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, size_t(0));
    GL::DepthFunc(GL_EQUAL);
}

} // namespace ostra
