// The drawing primitives of the command lists. Until the shapes, text and
// atlas images are built they record no geometry; they only tell a listening
// recorder (headless tests) what was asked for.
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/PrimitiveRecorder.h"

namespace ostra {

namespace {

void Tell(CommandList& list, PrimitiveKind kind, RectangleF rect, Color color, std::string_view text = {})
{
    if (PrimitiveRecorder* recorder = list.Graphics().Recorder())
        recorder->OnPrimitive(list, kind, rect, color, text);
}

RectangleF FromCorners(float x0, float y0, float x1, float y1) { return RectangleF(x0, y0, x1 - x0, y1 - y0); }

} // namespace

void CommandList::FillRectangle(float x0, float y0, float x1, float y1, Color color)
{
    Tell(*this, PrimitiveKind::FillRectangle, FromCorners(x0, y0, x1, y1), color);
}

void CommandList::DrawRectangle(float x0, float y0, float x1, float y1, Color color, float)
{
    Tell(*this, PrimitiveKind::DrawRectangle, FromCorners(x0, y0, x1, y1), color);
}

void CommandList::FillRoundedRectangle(float x0, float y0, float x1, float y1, int, Color color,
                                       RoundedRectangleSides)
{
    Tell(*this, PrimitiveKind::FillRoundedRectangle, FromCorners(x0, y0, x1, y1), color);
}

void CommandList::FillAndDrawRoundedRectangle(float x0, float y0, float x1, float y1, int, Color fillColor, Color,
                                              RoundedRectangleSides)
{
    Tell(*this, PrimitiveKind::FillAndDrawRoundedRectangle, FromCorners(x0, y0, x1, y1), fillColor);
}

void CommandList::FillClipRegion(Color color)
{
    const Rectangle clip = graphics->CurrentClipRegion();
    float x = float(clip.x), y = float(clip.y);
    xform->ReverseTransformPoint(x, y);
    Tell(*this, PrimitiveKind::FillClipRegion, RectangleF(x, y, float(clip.width), float(clip.height)), color);
}

void CommandList::FillCircle(float x, float y, float radius, Color color, bool)
{
    Tell(*this, PrimitiveKind::FillCircle, RectangleF(x - radius, y - radius, 2 * radius, 2 * radius), color);
}

void CommandList::DrawLine(float x0, float y0, float x1, float y1, Color color, float, bool)
{
    Tell(*this, PrimitiveKind::DrawLine, FromCorners(x0, y0, x1, y1), color);
}

void CommandList::DrawText(std::string_view text, const Font*, float x, float y, Color color, int, float width,
                           float height)
{
    Tell(*this, PrimitiveKind::DrawText, RectangleF(x, y, width, height), color, text);
}

void CommandList::DrawTextureAtlas(const TextureAtlasRef& image, float x, float y, float scale, Color tint)
{
    Tell(*this, PrimitiveKind::DrawTextureAtlas, RectangleF(x, y, image.width * scale, image.height * scale), tint);
}

void CommandList::DrawTextureAtlasCentered(const TextureAtlasRef&, float x, float y, float width, float height,
                                           float, Color tint)
{
    Tell(*this, PrimitiveKind::DrawTextureAtlas, RectangleF(x, y, width, height), tint);
}

TextureAtlasRef GraphicsBase::GetTextureAtlasRef(std::string_view) const { return {}; }

} // namespace ostra
