// Images: each DrawTexture queues an instance under its texture (textures
// keep their first-use order), and the back end's request for the image
// records turns them into quads, one draw call per texture per record.
#include <cmath>

#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/PrimitiveRecorder.h"
#include "render/Texture.h"
#include "render/TextureAtlas.h"
#include "render/vectors/VectorGraphics.h"

namespace ostra {

namespace {

// Queues images during a frame and later writes them out as position, texture coordinate, colour
// and depth arrays. The image calls lead to the long DrawTexture, which applies the current
// transform and stores a finished instance, so later transform changes don't affect it.
// GetTextureDrawData then passes the queue through WriteInstance and QuadWriter, opening another
// record when the current one is full, and empties the queue. The emptied instance lists go into a
// per-thread pool that DrawTexture takes from. A queued texture is held by pointer, so it must
// stay alive until the records are built.
constexpr int kTexCoordFloatsPerQuad = 12;
constexpr Color kWhite(0xFFFFFFFFu);

// Appends quads to one record. The four arrays advance in step, so the texture coordinate size
// alone tells how many quads are stored and whether another fits: a size of 36 means 3 quads.
struct QuadWriter {
    TextureDrawData* target;

    int Quads() const { return target->texArraySize / kTexCoordFloatsPerQuad; }
    // Has to be asked before each Write, which does no bounds check of its own.
    bool Full() const { return target->texArraySize + kTexCoordFloatsPerQuad >= int(target->texArray.size()); }

    void Write(const float (&positions)[8], const float (&uvq)[12], Color color, uint8_t depth)
    {
        TextureDrawData& record = *target;
        float* vtx = record.vtxArray.data() + record.vtxArraySize;
        float* tex = record.texArray.data() + record.texArraySize;
        for (int i = 0; i < 8; ++i)
            vtx[i] = positions[i];
        for (int i = 0; i < 12; ++i)
            tex[i] = uvq[i];
        for (int i = 0; i < 4; ++i) {
            record.colArray[size_t(record.colArraySize + i)] = color;
            record.depArray[size_t(record.depArraySize + i)] = depth;
        }
        record.vtxArraySize += 8;
        record.texArraySize += 12;
        record.colArraySize += 4;
        record.depArraySize += 4;
    }
};

void WriteInstance(QuadWriter& writer, const TextureInstance& t, float screenWidth)
{
    // A tint value of zero counts as no tint and becomes white.
    const Color color = t.tint.value == 0 ? kWhite : t.tint;
    const bool rotated = (t.flags & TextureFlagsRotated90) != 0;
    if (t.flags & TextureFlagsPerspective) {
        // The top edge spans the whole screen width at y 0; dividing by q
        // makes the texture follow the trapezoid in perspective.
        const float c = screenWidth / t.sx;
        const float positions[8] = {0.0f, 0.0f, screenWidth, 0.0f, t.x + t.sx, t.y + t.sy, t.x, t.y + t.sy};
        // Each vertex has three values: u, v and q. On a screen 1000 wide with sx 500, c is 2, so
        // the top right vertex holds 2, 0, 2 and divides to 1, 0. The instance's own u and v range
        // isn't used in this branch.
        const float straight[12] = {0, 0, c, c, 0, c, 1, 1, 1, 0, 1, 1};
        const float turned[12] = {c, 0, c, c, c, c, 0, 1, 1, 0, 0, 1};
        writer.Write(positions, rotated ? turned : straight, color, t.depth);
        return;
    }
    const float positions[8] = {t.x, t.y, t.x + t.sx, t.y, t.x + t.sx, t.y + t.sy, t.x, t.y + t.sy};
    const float straight[12] = {t.u0, t.v0, 1, t.u1, t.v0, 1, t.u1, t.v1, 1, t.u0, t.v1, 1};
    // Each vertex takes the coordinates the next one has in the straight order, so the top left
    // reads u1, v0 and the top right u1, v1, which turns the image by a quarter.
    const float turned[12] = {t.u1, t.v0, 1, t.u1, t.v1, 1, t.u0, t.v1, 1, t.u0, t.v0, 1};
    writer.Write(positions, rotated ? turned : straight, color, t.depth);
}

// Instance lists of finished frames, kept with their capacity so a steady
// frame queues its images without allocating. Command lists live on the
// renderer's one thread.
std::vector<std::vector<TextureInstance>>& SpareInstanceLists()
{
    static thread_local std::vector<std::vector<TextureInstance>> spare;
    return spare;
}

std::vector<TextureInstance> TakeInstanceList()
{
    std::vector<std::vector<TextureInstance>>& spare = SpareInstanceLists();
    if (spare.empty())
        return {};
    // Lists are cleared before they enter the pool, so the one handed out here is empty.
    std::vector<TextureInstance> list = std::move(spare.back());
    spare.pop_back();
    return list;
}

} // namespace

void CommandList::DrawTexture(const Texture& bmp, float x, float y, float width, float height, float u0, float v0,
                              float u1, float v1, int flags, Color tint)
{
    // Textures are matched by address, with a search that is linear in the number of different
    // textures queued.
    auto it = textures.begin();
    while (it != textures.end() && it->first != &bmp)
        ++it;
    if (it == textures.end())
        it = textures.insert(textures.end(), {&bmp, TakeInstanceList()});

    // These calls change the by-value parameters in place, so the instance stored below holds
    // transformed values.
    xform->TransformPoint(x, y);
    xform->ScaleSize(width, height);
    if (bmp.IsAtlas() && bmp.Filtering()) {
        // Keeps linear filtering from reading the neighbouring images.
        const float halfU = 0.5f / float(bmp.Size().x), halfV = 0.5f / float(bmp.Size().y);
        // On an atlas 256 texels wide, u moves in by 0.5 / 256, about 0.00195, at each end.
        u0 += halfU;
        v0 += halfV;
        u1 -= halfU;
        v1 -= halfV;
    }
    // The depth is read now, not when the quads are built, so each image keeps the depth value in
    // force when it was queued.
    it->second.push_back(TextureInstance{x, y, width, height, u0, v0, u1, v1, tint, flags, graphics->DepthValue()});
}

void CommandList::DrawTexture(const Texture& bmp, float x, float y, Color tint)
{
    DrawTexture(bmp, x, y, float(bmp.Size().x), float(bmp.Size().y), 0.0f, 0.0f, 1.0f, 1.0f, TextureFlagsDefault,
                tint);
}

void CommandList::DrawTextureScaled(const Texture& bmp, float x, float y, float sx, float sy, bool flip)
{
    DrawTexture(bmp, x, y, sx, sy, 0.0f, flip ? 1.0f : 0.0f, 1.0f, flip ? 0.0f : 1.0f, TextureFlagsDefault, kWhite);
}

void CommandList::DrawTextureCentered(const Texture& bmp, float x, float y, float width, float height, Color tint)
{
    const float w = float(bmp.Size().x), h = float(bmp.Size().y);
    // The offset isn't rounded: an image 33 wide in a width of 100 starts at x + 33.5.
    DrawTexture(bmp, x + (width - w) * 0.5f, y + (height - h) * 0.5f, w, h, 0.0f, 0.0f, 1.0f, 1.0f,
                TextureFlagsDefault, tint);
}

void CommandList::DrawTextureAtlas(const TextureAtlasRef& image, float x, float y, float scale, Color tint)
{
    // Runs before the validity test and before any transform, so a recorder also hears of images
    // that are then skipped, in the caller's coordinates.
    Notify(int(PrimitiveKind::DrawTextureAtlas), x, y, x + float(image.width) * scale,
           y + float(image.height) * scale, tint);
    if (!image.IsValid())
        return;
    float u0, v0, u1, v1;
    image.GetElementUVs(u0, v0, u1, v1);
    DrawTexture(*image.Atlas(), x, y, float(image.width) * scale, float(image.height) * scale, u0, v0, u1, v1,
                TextureFlagsDefault, tint);
}

void CommandList::DrawTextureAtlasCentered(const TextureAtlasRef& image, float x, float y, float width, float height,
                                           float scale, Color tint)
{
    // Only the offset is floored: an image 33 wide at scale 1 in a width of 100 starts at x + 33.
    // One wider than its box gets a negative offset.
    DrawTextureAtlas(image, x + std::floor((width - float(image.width) * scale) * 0.5f),
                     y + std::floor((height - float(image.height) * scale) * 0.5f), scale, tint);
}

void CommandList::DrawTextureAtlasCentered(const TextureAtlasRef& image, const Rectangle& rect, float scale,
                                           Color tint)
{
    DrawTextureAtlas(image, std::floor(float(rect.x) + (float(rect.width) - float(image.width) * scale) * 0.5f),
                     std::floor(float(rect.y) + (float(rect.height) - float(image.height) * scale) * 0.5f), scale,
                     tint);
}

void CommandList::DrawTextureAtlasCentered(const TextureAtlasRef& image, float x, float y, float scale, Color tint)
{
    // Here x and y are the centre itself. A scaled width of 33 moves the left edge back by 16.
    DrawTextureAtlas(image, x - std::floor(float(image.width) * scale * 0.5f),
                     y - std::floor(float(image.height) * scale * 0.5f), scale, tint);
}

void CommandList::DrawTextureAtlasCenteredVertically(const TextureAtlasRef& image, float x, float y, float height,
                                                     float scale, Color tint)
{
    DrawTextureAtlas(image, x, y + std::floor((height - float(image.height) * scale) * 0.5f), scale, tint);
}

void CommandList::DrawVectorGraphics(const VectorGraphics& v, Color tint, float x, float y, float scale)
{
    // The graphic draws into this same list, so the pushed transform places and scales what it
    // issues. The pop restores the caller's transform.
    xform->PushTransform(x, y, scale, scale);
    v.Draw(*this, tint);
    xform->PopTransform();
}

void CommandList::DrawVectorGraphics(std::string_view name, Color tint, float x, float y, float scale)
{
    // A missing icon is a resource fault, not a reason to abandon the frame.
    if (const VectorGraphics* v = graphics->GetVectorGraphics(name))
        DrawVectorGraphics(*v, tint, x, y, scale);
}

std::vector<TextureDrawData>& CommandList::GetTextureDrawData()
{
    // Building empties the queue, so asking again without new images returns the same records.
    // Images queued in between are added in further records.
    if (!textures.empty())
        BuildTextureDrawData();
    return textureDrawData;
}

void CommandList::BuildTextureDrawData()
{
    const float screenWidth = float(graphics->ScreenWidth());
    TextureDrawData* record = &textureDrawData.emplace_back();
    record->Acquire(*graphics);
    for (const auto& [texture, instances] : textures) {
        QuadWriter writer{record};
        // Starts are counted in indices, six per quad: with 3 quads already in the record, this
        // texture begins at 18.
        DrawData call{texture->Id(), writer.Quads() * 6, 0};
        for (const TextureInstance& instance : instances) {
            if (writer.Full()) {
                // The open call has to be stored before emplace_back, which may move the records
                // and leave the old pointer dangling. A call with no quads yet is dropped, as when
                // the previous texture has just filled the record.
                if (call.count > 0)
                    record->drawCalls.push_back(call);
                record = &textureDrawData.emplace_back();
                record->Acquire(*graphics);
                writer = QuadWriter{record};
                // The remaining instances of the same texture continue from index 0 of the new
                // record.
                call = DrawData{texture->Id(), 0, 0};
            }
            WriteInstance(writer, instance, screenWidth);
            call.count += 6;
        }
        if (call.count > 0)
            record->drawCalls.push_back(call);
    }
    for (auto& [texture, instances] : textures) {
        // Clearing drops the instances but keeps the storage, which is what makes the list worth
        // pooling.
        instances.clear();
        SpareInstanceLists().push_back(std::move(instances));
    }
    textures.clear();
}

} // namespace ostra
