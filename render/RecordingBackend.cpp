/*
 * Stands in for a drawing back end by turning each virtual call into a log entry instead of
 * touching a graphics API. Record appends an entry, the calling method fills in the fields that
 * matter for its operation, and Describe later turns them into text for Transcript. Texture and
 * framebuffer names come from one counter, while a running total estimates the draw calls.
 * BeginDrawFrame empties the log and the total, so results must be read before the next frame
 * starts.
 */
#include "render/RecordingBackend.h"

#include "render/CommandList.h"

namespace ostra {

namespace {

// The switch has no default, which lets compilers warn when a new operation lacks a name; the
// question mark is reached only by values outside the enum.
const char* OperationName(BackendOperation operation)
{
    switch (operation) {
    case BackendOperation::CreateTexture:
        return "CreateTexture";
    case BackendOperation::DeleteTexture:
        return "DeleteTexture";
    case BackendOperation::UpdateTextureBytes:
        return "UpdateTextureBytes";
    case BackendOperation::UpdateTextureFloats:
        return "UpdateTextureFloats";
    case BackendOperation::UpdateTextureRgba:
        return "UpdateTextureRgba";
    case BackendOperation::CreateBitmapTexture:
        return "CreateBitmapTexture";
    case BackendOperation::Initialize:
        return "Initialize";
    case BackendOperation::DrawCommandList:
        return "DrawCommandList";
    case BackendOperation::DrawDepthPrepass:
        return "DrawDepthPrepass";
    case BackendOperation::DisableDepthTest:
        return "DisableDepthTest";
    case BackendOperation::ClearWithQuad:
        return "ClearWithQuad";
    case BackendOperation::CreateFramebuffer:
        return "CreateFramebuffer";
    case BackendOperation::DeleteFramebuffer:
        return "DeleteFramebuffer";
    case BackendOperation::BindFramebuffer:
        return "BindFramebuffer";
    case BackendOperation::DrawShadow:
        return "DrawShadow";
    case BackendOperation::DrawBlur:
        return "DrawBlur";
    case BackendOperation::DrawComposite:
        return "DrawComposite";
    case BackendOperation::DrawDownscale:
        return "DrawDownscale";
    }
    return "?";
}

constexpr int kReservedOperations = 64;

} // namespace

// The meaning of flag, id and rect depends on the operation, so each case must match what the
// method that logged it stored there. Operations under default print their name alone.
std::string RecordedOperation::Describe() const
{
    std::string text = OperationName(operation);
    const auto size = [&] { return std::to_string(rect.width) + "x" + std::to_string(rect.height); };
    switch (operation) {
    case BackendOperation::DrawCommandList:
        text += std::string(" ") + name + (flag ? " depth" : "") + (manualClip ? " manual" : "");
        text += " poly " + std::to_string(polygonBatches) + " line " + std::to_string(lineBatches) + " smooth " +
                std::to_string(smoothLineBatches);
        // Image and text counts appear only when above zero, which keeps the lines of plain lists
        // short.
        if (textureRecords > 0)
            text += " images " + std::to_string(textureRecords);
        if (textRecords > 0)
            text += " texts " + std::to_string(textRecords);
        break;
    case BackendOperation::DrawDepthPrepass:
        text += std::string(flag ? " clip " : " plain ") + std::to_string(id);
        break;
    case BackendOperation::CreateTexture:
    case BackendOperation::CreateBitmapTexture:
    case BackendOperation::CreateFramebuffer:
        text += " " + size();
        break;
    case BackendOperation::UpdateTextureBytes:
    case BackendOperation::UpdateTextureFloats:
    case BackendOperation::UpdateTextureRgba:
        text += " " + std::to_string(id) + " at " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                size();
        break;
    case BackendOperation::BindFramebuffer:
        text += std::string(" ") + name;
        break;
    case BackendOperation::DrawComposite:
        text += std::string(flag ? " backbuffer" : " srgb") + (id > 1 ? " dithered" : "");
        break;
    case BackendOperation::DrawBlur:
        // DrawBlur logs 3 passes for a plain blur and 5 with the dither resolve, so anything above
        // 3 means dithered.
        text += id > 3 ? " dithered" : "";
        break;
    case BackendOperation::Initialize:
        text += flag ? " clear" : "";
        break;
    default:
        break;
    }
    return text;
}

// Reserves room up front for the log and the copied geometry; exceeding it costs an allocation but
// loses nothing.
RecordingBackend::RecordingBackend(const DpiScaling& dpi, bool offscreen) : GraphicsBase(dpi, offscreen)
{
    operations.reserve(kReservedOperations);
    for (PrepassGeometry& prepass : prepasses) {
        // Two floats, x and y, per vertex, against one byte each for depth and clip index.
        prepass.vertices.reserve(2 * kScratchVertices);
        prepass.depths.reserve(kScratchVertices);
        prepass.clipIndices.reserve(kScratchVertices);
    }
    lastFloatUpload.reserve(kClipRegionTextureRows * kClipRegionTexels * 4);
    maxTextureSize = 16384;
    // Called here and not in the base constructor, because virtual calls reach this class's
    // overrides only once the base part is built. The members it may log into are ready by then.
    InitializeBackendResources();
}

// Disposing must happen here: by the time the base destructor runs, virtual calls no longer reach
// these overrides and the log is gone.
RecordingBackend::~RecordingBackend() { Dispose(); }

// The returned reference holds only until the next Record call, which may move the whole log when
// it grows.
RecordedOperation& RecordingBackend::Record(BackendOperation operation)
{
    RecordedOperation& recorded = operations.emplace_back();
    recorded.operation = operation;
    return recorded;
}

// Passing the size of Operations() saved earlier yields just what was logged since; an index at or
// past the end gives an empty string.
std::string RecordingBackend::Transcript(size_t first) const
{
    std::string text;
    for (size_t i = first; i < operations.size(); i++)
        text += operations[i].Describe() + "\n";
    return text;
}

const char* RecordingBackend::FramebufferName(int fbo) const
{
    // Must be tested first: after DeleteFramebuffer the four members are 0 too, and the default
    // framebuffer would otherwise be reported as colorDepth.
    if (fbo == 0)
        return "default";
    if (fbo == fboColorDepth)
        return "colorDepth";
    if (fbo == fboColorOnly)
        return "colorOnly";
    if (fbo == fboBlurAmount)
        return "blurAmount";
    if (fbo == fboBlurTemp)
        return "blurTemp";
    return "unknown";
}

int RecordingBackend::CreateTexture(int width, int height, TextureFormat, bool filter)
{
    RecordedOperation& recorded = Record(BackendOperation::CreateTexture);
    recorded.rect = Rectangle(0, 0, width, height);
    recorded.flag = filter;
    // The counter starts at 1 and is never reset, so 0 stays free for "none" and no two textures
    // or framebuffers share a name.
    recorded.id = nextName++;
    return recorded.id;
}

void RecordingBackend::DeleteTexture(int id) { Record(BackendOperation::DeleteTexture).id = id; }

void RecordingBackend::UpdateTexture(int id, int x, int y, int width, int height, std::span<const uint8_t> data,
                                     TextureFormat)
{
    // The format is dropped, so both byte overloads leave the same kind of entry.
    UpdateTexture(id, x, y, width, height, data);
}

void RecordingBackend::UpdateTexture(int id, int x, int y, int width, int height, std::span<const uint8_t>)
{
    RecordedOperation& recorded = Record(BackendOperation::UpdateTextureBytes);
    recorded.id = id;
    recorded.rect = Rectangle(x, y, width, height);
}

void RecordingBackend::UpdateTexture(int id, int x, int y, int width, int height, std::span<const float> data)
{
    RecordedOperation& recorded = Record(BackendOperation::UpdateTextureFloats);
    recorded.id = id;
    recorded.rect = Rectangle(x, y, width, height);
    // Copied, since the caller's span need not outlive the call; each upload replaces the previous
    // one.
    lastFloatUpload.assign(data.begin(), data.end());
}

void RecordingBackend::UpdateTexture(int id, int x, int y, int width, int height, std::span<const uint32_t>)
{
    RecordedOperation& recorded = Record(BackendOperation::UpdateTextureRgba);
    recorded.id = id;
    recorded.rect = Rectangle(x, y, width, height);
}

int RecordingBackend::CreateTexture(const SimpleBitmap&, bool filter)
{
    RecordedOperation& recorded = Record(BackendOperation::CreateBitmapTexture);
    recorded.flag = filter;
    recorded.id = nextName++;
    return recorded.id;
}

void RecordingBackend::Initialize(bool clear, Color) { Record(BackendOperation::Initialize).flag = clear; }

void RecordingBackend::DrawCommandList(CommandList* list, bool depthTest, bool manualClip, const char* debugName)
{
    // A null or empty list leaves no entry and adds no draw calls.
    if (!list || !list->HasAnything())
        return;
    RecordedOperation& recorded = Record(BackendOperation::DrawCommandList);
    recorded.name = debugName;
    recorded.flag = depthTest;
    recorded.manualClip = manualClip;
    recorded.polygonBatches = int(list->GetPolygonDrawData().size());
    recorded.lineBatches = int(list->GetLineDrawData().size());
    recorded.smoothLineBatches = int(list->GetSmoothLineDrawData().size());
    // Each batch counts as one draw call, but an image or text record counts as many as it holds.
    // With 2 polygon batches, 1 line batch and one text record of 3 calls, the total grows by 6
    // while the entry says 1 text.
    drawCalls += recorded.polygonBatches + recorded.lineBatches + recorded.smoothLineBatches;
    auto& images = list->GetTextureDrawData();
    recorded.textureRecords = int(images.size());
    for (TextureDrawData& data : images) {
        drawCalls += int(data.drawCalls.size());
        // The calls are counted first, so the total does not depend on what Release leaves in the
        // record.
        data.Release(*this);
    }
    auto& texts = list->GetTextDrawData();
    recorded.textRecords = int(texts.size());
    for (TextDrawData& data : texts) {
        drawCalls += int(data.drawCalls.size());
        data.Release(*this);
    }
}

// Copies the first numVertices entries of the shared scratch arrays, which must be filled
// beforehand: 4 vertices take 8 floats, 4 depths and 4 clip indices. Clip indices are kept for the
// plain pass too. Plain and clipping passes have separate slots, so one does not overwrite the
// other.
bool RecordingBackend::DrawDepthPrepass(bool clip, int numVertices)
{
    RecordedOperation& recorded = Record(BackendOperation::DrawDepthPrepass);
    recorded.flag = clip;
    recorded.id = numVertices;
    PrepassGeometry& prepass = prepasses[clip ? 1 : 0];
    prepass.vertices.assign(vtxArray.begin(), vtxArray.begin() + 2 * numVertices);
    prepass.depths.assign(depArray.begin(), depArray.begin() + numVertices);
    prepass.clipIndices.assign(clpArray.begin(), clpArray.begin() + numVertices);
    drawCalls++;
    return true;
}

void RecordingBackend::DisableDepthTest() { Record(BackendOperation::DisableDepthTest); }

void RecordingBackend::ClearWithQuad(Color, bool clearColor, bool clearAlpha)
{
    RecordedOperation& recorded = Record(BackendOperation::ClearWithQuad);
    recorded.flag = clearColor;
    // The manualClip field carries the alpha flag here; Describe prints neither flag for this
    // operation.
    recorded.manualClip = clearAlpha;
    drawCalls++;
}

void RecordingBackend::CreateFramebuffer(int sx, int sy)
{
    Record(BackendOperation::CreateFramebuffer).rect = Rectangle(0, 0, sx, sy);
    // Eight consecutive names: if the counter stands at 5, the textures get 5 to 8 and the
    // framebuffers 9 to 12.
    colorTexture = nextName++;
    depthTexture = nextName++;
    blurAmountTexture = nextName++;
    blurTempTexture = nextName++;
    fboColorDepth = nextName++;
    fboColorOnly = nextName++;
    fboBlurAmount = nextName++;
    fboBlurTemp = nextName++;
}

void RecordingBackend::DeleteFramebuffer()
{
    // A zero name marks that no framebuffers exist, so a repeated delete is not logged.
    if (fboColorDepth == 0)
        return;
    Record(BackendOperation::DeleteFramebuffer);
    fboColorDepth = fboColorOnly = fboBlurAmount = fboBlurTemp = 0;
    colorTexture = depthTexture = blurAmountTexture = blurTempTexture = 0;
}

void RecordingBackend::BindFramebuffer(int fbo)
{
    RecordedOperation& recorded = Record(BackendOperation::BindFramebuffer);
    recorded.id = fbo;
    // The role is looked up at bind time, because the names change whenever the framebuffers are
    // created anew.
    recorded.name = FramebufferName(fbo);
}

void RecordingBackend::DrawShadow()
{
    Record(BackendOperation::DrawShadow);
    drawCalls++;
}

void RecordingBackend::DrawBlur()
{
    RecordedOperation& recorded = Record(BackendOperation::DrawBlur);
    // Only filled because the builder needs it; the pass count rests on its bool result.
    int numVertices = 0;
    // The resolve of blurred dithered regions (two passes when there are
    // any), then the blur amounts and the two blur directions.
    recorded.id = (BuildCompositeDitherGeometry(screenRect.width, screenRect.height, true, 1, numVertices) ? 2 : 0) + 3;
    drawCalls += recorded.id;
}

void RecordingBackend::DrawComposite(bool backbuffer)
{
    RecordedOperation& recorded = Record(BackendOperation::DrawComposite);
    recorded.flag = backbuffer;
    int numVertices = 0;
    // Without dithered regions the geometry is not built at all. A composite then takes one pass,
    // otherwise two.
    const bool dither = anyDitheredClipRegions &&
                        BuildCompositeDitherGeometry(screenRect.width, screenRect.height, false, 0, numVertices);
    recorded.id = dither ? 2 : 1;
    drawCalls += recorded.id;
}

void RecordingBackend::DrawDownscale() { Record(BackendOperation::DrawDownscale); }

void RecordingBackend::BeginDrawFrame(Rectangle rect, bool clear, Color clearColor, int scaling)
{
    // Cleared before the base class starts the frame, so that whatever it logs on the way belongs
    // to the new frame. Clearing leaves the names already handed out untouched, so textures
    // created in earlier frames keep theirs.
    operations.clear();
    drawCalls = 0;
    GraphicsBase::BeginDrawFrame(rect, clear, clearColor, scaling);
}

} // namespace ostra
