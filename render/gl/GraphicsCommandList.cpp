// Uploading and drawing a command list's batches and hand-over records.
#include "render/CommandList.h"
#include "render/gl/Graphics.h"

namespace ostra {

// Uploads an array and points an attribute of the bound vertex array at it, so the right vertex
// array must be bound first. The count is in floats, not vertices: a quad of four 2-component
// corners passes 8. BufferData replaces the whole store, which lets the next batch refill the same
// buffer without disturbing draws already issued.
void Graphics::BindAndUpdateVertexBuffer(GLuint buffer, std::span<const float> data, int count, int attribute,
                                         int components)
{
    GL::BindBuffer(GL_ARRAY_BUFFER, buffer);
    GL::BufferData(GL_ARRAY_BUFFER, data, count, GL_DYNAMIC_DRAW);
    GL::EnableVertexAttribArray(GLuint(attribute));
    // The pointer call captures whichever buffer is bound to GL_ARRAY_BUFFER at this moment, so
    // the bind above has to come first.
    GL::VertexAttribPointer(GLuint(attribute), components, GL_FLOAT, false);
}

// The count is in colours, one per vertex. Each colour is read as four normalized bytes, so a
// component of 128 reaches the shader as 128 / 255, about 0.5.
void Graphics::BindAndUpdateColorBuffer(GLuint buffer, std::span<const Color> data, int count, int attribute)
{
    GL::BindBuffer(GL_ARRAY_BUFFER, buffer);
    GL::BufferData(GL_ARRAY_BUFFER, data, count, GL_DYNAMIC_DRAW);
    GL::EnableVertexAttribArray(GLuint(attribute));
    GL::VertexAttribPointer(GLuint(attribute), 4, GL_UNSIGNED_BYTE, true);
}

// One byte per vertex. Normalized, 255 arrives as 1.0; otherwise it arrives as 255.0. With
// isSigned the same bit pattern 0xFF is read as -1.
void Graphics::BindAndUpdateByteBuffer(GLuint buffer, std::span<const uint8_t> data, int count, int attribute,
                                       bool normalized, bool isSigned)
{
    GL::BindBuffer(GL_ARRAY_BUFFER, buffer);
    GL::BufferData(GL_ARRAY_BUFFER, data, count, GL_DYNAMIC_DRAW);
    GL::EnableVertexAttribArray(GLuint(attribute));
    GL::VertexAttribPointer(GLuint(attribute), 1, isSigned ? GL_BYTE : GL_UNSIGNED_BYTE, normalized);
}

void Graphics::BindAndUpdateShortBuffer(GLuint buffer, std::span<const uint16_t> data, int count, int attribute)
{
    GL::BindBuffer(GL_ARRAY_BUFFER, buffer);
    GL::BufferData(GL_ARRAY_BUFFER, data, count, GL_DYNAMIC_DRAW);
    GL::EnableVertexAttribArray(GLuint(attribute));
    GL::VertexAttribPointer(GLuint(attribute), 1, GL_UNSIGNED_SHORT, false);
}

// The bind is recorded in the current vertex array, so that array must be bound before this call
// and stay bound until the draw.
void Graphics::BindAndUpdateIndexBuffer(GLuint buffer, std::span<const uint16_t> data, int count)
{
    GL::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    GL::BufferData(GL_ELEMENT_ARRAY_BUFFER, data, count, GL_DYNAMIC_DRAW);
}

// The sampler uniform receives the unit number, not the texture name, and goes to the program in
// use, so UseProgram must come first. The unit stays active afterwards; DrawBlur relies on this
// when it changes the filters of the texture just bound.
void Graphics::BindTextureUnit(int unit, int texture, int uniform)
{
    GL::ActiveTexture(GLenum(GL_TEXTURE0 + unit));
    GL::BindTexture(GL_TEXTURE_2D, GLuint(texture));
    GL::Uniform(uniform, unit);
}

// Hands the clip region and depth textures to the shader variants used for manual clipping. Unit 1
// is left active, which is why DrawQuadRecords selects unit 0 again before it binds its textures.
void Graphics::SetManualClipUniforms(int invTextureSize, int clipRegionTex, int depthTex)
{
    GL::Uniform(invTextureSize, 1.0f / float(screenRect.width), 1.0f / float(screenRect.height));
    BindTextureUnit(0, clipRegionTexture, clipRegionTex);
    BindTextureUnit(1, depthTexture, depthTex);
}

// Draws one list in a fixed order: polygons, lines, smooth lines, images, texts. Where they
// overlap and pass the depth test, later kinds blend over earlier ones. Only the first three take
// manualClip. The early return comes before the debug group is pushed, so push and pop stay
// balanced.
void Graphics::DrawCommandList(CommandList* list, bool depthTest, bool manualClip, const char* debugName)
{
    if (!list || !list->HasAnything())
        return;
    GL::PushDebugGroup(debugName);
    // GL_EQUAL admits only fragments whose depth matches what DrawDepthPrepass left in the buffer,
    // so hidden parts of lower layers are dropped. The function stays set on return.
    GL::DepthFunc(depthTest ? GL_EQUAL : GL_ALWAYS);
    if (list->HasAnyPolygons())
        DrawPolygonBatches(*list, manualClip);
    if (list->HasAnyLines())
        DrawLineBatches(*list, manualClip);
    if (list->HasAnySmoothLines())
        DrawSmoothLineBatches(*list, manualClip);
    if (list->HasAnyTextures())
        DrawImages(*list);
    if (list->HasAnyTexts())
        DrawTexts(*list);
    GL::PopDebugGroup();
}

void Graphics::DrawPolygonBatches(CommandList& list, bool manualClip)
{
    const PolyProgram& program = manualClip ? polyClipProgram : polyProgram;
    GL::UseProgram(program.Program);
    GL::BindVertexArray(polyVao);
    GL::Uniform(program.ScaleBiasUniform, viewportScaleBias, 4);
    GL::Uniform(program.DashScaleUniform, 1.0f / float(dashSize));
    if (manualClip)
        SetManualClipUniforms(program.InvTextureSizeUniform, program.ClipRegionTexUniform, program.DepthTexUniform);
    for (const PolyBatch& batch : list.GetPolygonDrawData()) {
        BindAndUpdateVertexBuffer(vertexBuffer, batch.vtxArray, batch.vtxIdx, 0, 2);
        BindAndUpdateColorBuffer(colorBuffer, batch.colArray, batch.colIdx, 1);
        // Depth bytes are normalized for the hardware depth test, so 51 becomes 0.2. The manual
        // clip program receives the raw value 51.0 instead.
        BindAndUpdateByteBuffer(depthBuffer, batch.depArray, batch.depIdx, 3, !manualClip);
        BindAndUpdateIndexBuffer(indexBuffer, batch.idxArray, batch.idxIdx);
        GL::DrawElements(GL_TRIANGLES, batch.idxIdx, GL_UNSIGNED_SHORT, size_t(0));
    }
}

void Graphics::DrawLineBatches(CommandList& list, bool manualClip)
{
    const LineProgram& program = manualClip ? lineClipProgram : lineProgram;
    GL::UseProgram(program.Program);
    GL::BindVertexArray(lineVao);
    GL::Uniform(program.ScaleBiasUniform, viewportScaleBias, 4);
    GL::Uniform(program.DashScaleUniform, 1.0f / float(dashSize));
    if (manualClip)
        SetManualClipUniforms(program.InvTextureSizeUniform, program.ClipRegionTexUniform, program.DepthTexUniform);
    for (const LineBatch& batch : list.GetLineDrawData()) {
        BindAndUpdateVertexBuffer(vertexBuffer, batch.vtxArray, batch.vtxIdx, 0, 2);
        BindAndUpdateColorBuffer(colorBuffer, batch.colArray, batch.colIdx, 1);
        BindAndUpdateByteBuffer(dashBuffer, batch.dshArray, batch.dshIdx, 2, false);
        BindAndUpdateByteBuffer(depthBuffer, batch.depArray, batch.depIdx, 3, !manualClip);
        // vtxIdx counts floats, two per vertex: 8 floats are 4 vertices, which GL_LINES draws as
        // two separate segments. No index buffer is needed.
        GL::DrawArrays(GL_LINES, 0, batch.vtxIdx / 2);
    }
}

void Graphics::DrawSmoothLineBatches(CommandList& list, bool manualClip)
{
    const LineSmoothProgram& program = manualClip ? lineSmoothClipProgram : lineSmoothProgram;
    GL::UseProgram(program.Program);
    GL::BindVertexArray(lineSmoothVao);
    GL::Uniform(program.ScaleBiasUniform, viewportScaleBias, 4);
    if (manualClip)
        SetManualClipUniforms(program.InvTextureSizeUniform, program.ClipRegionTexUniform, program.DepthTexUniform);
    for (const LineSmoothBatch& batch : list.GetSmoothLineDrawData()) {
        BindAndUpdateVertexBuffer(vertexBuffer, batch.vtxArray, batch.vtxIdx, 0, 2);
        BindAndUpdateColorBuffer(colorBuffer, batch.colArray, batch.colIdx, 1);
        // The uploader takes unsigned bytes, so the distances are viewed as raw bytes here and
        // read as signed again through isSigned. The cast relies on one-byte elements, since
        // size() is used as the byte count.
        const std::span<const uint8_t> distances(reinterpret_cast<const uint8_t*>(batch.dstArray.data()),
                                                 batch.dstArray.size());
        BindAndUpdateByteBuffer(lineDistBuffer, distances, batch.dstIdx, 2, false, true);
        BindAndUpdateByteBuffer(lineWidthBuffer, batch.widArray, batch.widIdx, 3, false);
        // Width takes slot 3 in this layout, so depth moves to attribute 4, unlike in the polygon
        // and line batches.
        BindAndUpdateByteBuffer(depthBuffer, batch.depArray, batch.depIdx, 4, !manualClip);
        BindAndUpdateIndexBuffer(indexBuffer, batch.idxArray, batch.idxIdx);
        GL::DrawElements(GL_TRIANGLES, batch.idxIdx, GL_UNSIGNED_SHORT, size_t(0));
    }
}

// Shared by images and texts, which differ in program, vertex array and number of texture
// coordinate components. The caller must have bound the program and vertex array, because the
// index buffer and attributes are recorded there. A record's vertices are uploaded once and then
// drawn in one call per textured range.
void Graphics::DrawQuadRecords(std::span<QuadDrawData*> records, int texComponents)
{
    GL::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIdxBuffer);
    for (QuadDrawData* record : records) {
        BindAndUpdateVertexBuffer(vertexBuffer, record->vtxArray, record->vtxArraySize, 0, 2);
        BindAndUpdateColorBuffer(colorBuffer, record->colArray, record->colArraySize, 1);
        BindAndUpdateVertexBuffer(texCoordBuffer, record->texArray, record->texArraySize, 2, texComponents);
        BindAndUpdateByteBuffer(depthBuffer, record->depArray, record->depArraySize, 3, true);
        GL::ActiveTexture(GL_TEXTURE0);
        for (const DrawData& call : record->drawCalls) {
            GL::BindTexture(GL_TEXTURE_2D, GLuint(call.textureId));
            // start counts indices and the offset is in bytes, with two bytes per index: a call
            // that begins at the second quad has start 6 and offset 12.
            GL::DrawElements(GL_TRIANGLES, call.count, GL_UNSIGNED_SHORT, size_t(call.start) * 2);
        }
        // Comes after the record's last draw, because its arrays and draw calls are read up to
        // that point.
        record->Release(*this);
    }
}

void Graphics::DrawImages(CommandList& list)
{
    GL::UseProgram(bmpProgram.Program);
    GL::BindVertexArray(bmpVao);
    GL::Uniform(bmpProgram.ScaleBiasUniform, viewportScaleBias, 4);
    GL::Uniform(bmpProgram.TextureUniform, 0);
    // The member vector is reused as scratch space by images and texts. It holds pointers into the
    // list's own records, so it is only meaningful while that list is being drawn.
    quadRecords.clear();
    for (TextureDrawData& record : list.GetTextureDrawData())
        quadRecords.push_back(&record);
    DrawQuadRecords(quadRecords, 3);
}

void Graphics::DrawImageQuad(int texture, int width, int height, const std::array<float, 4>& scaleBias)
{
    // Lets the quad pass whatever depth is stored. GL_EQUAL is put back at the end, as the
    // full-frame passes also do.
    GL::DepthFunc(GL_ALWAYS);
    GL::UseProgram(bmpProgram.Program);
    GL::BindVertexArray(bmpVao);
    GL::Uniform(bmpProgram.ScaleBiasUniform, scaleBias, 4);
    GL::Uniform(bmpProgram.TextureUniform, 0);
    // Fills the shared vertex, colour, texture coordinate and depth arrays, overwriting their
    // contents. The counts below follow from four corners: 8 position floats, 4 colours, 12 floats
    // for three-component texture coordinates and 4 depth bytes.
    MakeQuad(0, 0, width, height, true, true, true);
    BindAndUpdateVertexBuffer(vertexBuffer, vtxArray, 8, 0, 2);
    BindAndUpdateColorBuffer(colorBuffer, colArray, 4, 1);
    BindAndUpdateVertexBuffer(texCoordBuffer, texArray, 12, 2, 3);
    BindAndUpdateByteBuffer(depthBuffer, depArray, 4, 3, true);
    GL::ActiveTexture(GL_TEXTURE0);
    GL::BindTexture(GL_TEXTURE_2D, GLuint(texture));
    GL::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIdxBuffer);
    GL::DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, size_t(0));
    GL::DepthFunc(GL_EQUAL);
}

void Graphics::DrawTexts(CommandList& list)
{
    // Glyph coverage is blended as stored, without linear-light conversion.
    if (srgb)
        GL::Disable(GL_FRAMEBUFFER_SRGB);
    GL::UseProgram(textProgram.Program);
    GL::BindVertexArray(textVao);
    GL::Uniform(textProgram.ScaleBiasUniform, viewportScaleBias, 4);
    GL::Uniform(textProgram.TextureUniform, 0);
    quadRecords.clear();
    for (TextDrawData& record : list.GetTextDrawData())
        quadRecords.push_back(&record);
    DrawQuadRecords(quadRecords, 2);
    // Re-enabled without checking the earlier state, so texts are expected to be drawn into a
    // framebuffer for which BindFramebuffer turned sRGB encoding on.
    if (srgb)
        GL::Enable(GL_FRAMEBUFFER_SRGB);
}

} // namespace ostra
