/*
 * Draws one picture from one of two sources and falls back to a black rectangle when neither is
 * set. An owned texture takes precedence over the atlas name, so SetAtlasImageName has no visible
 * effect while a texture is present.
 */
#include "controls/images/ImageBox.h"

#include <algorithm>
#include <cmath>

#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

ImageBox::ImageBox(const ControlContext& ctx, const std::string& atlasImageName)
    : ClippedControl(ctx), atlasImageName(atlasImageName), tint(Theme::WhiteColor)
{
    height = Dpi().ScaleForWindow(24);
    UpdateAtlasBitmap();
}

ImageBox::ImageBox(const ControlContext& ctx, std::unique_ptr<Texture> texture) : ImageBox(ctx, std::string())
{
    bmp = std::move(texture);
}

ImageBox::~ImageBox()
{
    // The texture is disposed explicitly before the unique_ptr deletes the object.
    if (bmp)
        bmp->Dispose();
}

void ImageBox::SetAtlasImageName(const std::string& value)
{
    if (value == atlasImageName)
        return;
    atlasImageName = value;
    UpdateAtlasBitmap();
    MarkDirty();
}

void ImageBox::SetImage(std::unique_ptr<Texture> value)
{
    if (bmp && bmp != value)
        bmp->Dispose();
    bmp = std::move(value);
    MarkDirty();
}

void ImageBox::UpdateAtlasBitmap()
{
    // An empty name leaves the old reference in place; OnRender tests the name first, so that
    // reference is not drawn.
    if (!atlasImageName.empty())
        bmpAtlas = Graphics().GetTextureAtlasRef(atlasImageName);
}

void ImageBox::AutoSizeToImage()
{
    // Rounds to the nearest pixel and keeps at least one: 25 wide at scale 0.5 gives 13.
    Resize(std::max(1, int(std::lround(bmpAtlas.Width() * imageScale))),
           std::max(1, int(std::lround(bmpAtlas.Height() * imageScale))));
}

void ImageBox::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    if (bmp) {
        // Flip applies only to the stretched form and tint only to the centred one.
        if (stretch)
            c.DrawTextureScaled(*bmp, 0.0f, 0.0f, float(width), float(height), flip);
        else
            c.DrawTextureCentered(*bmp, 0.0f, 0.0f, float(width), float(height), tint);
    } else if (!atlasImageName.empty()) {
        if (!bmpAtlas)
            UpdateAtlasBitmap();
        const int w = int(std::lround(bmpAtlas.Width() * imageScale));
        const int h = int(std::lround(bmpAtlas.Height() * imageScale));
        if (bmpAtlas)
            c.DrawTextureAtlas(bmpAtlas, float((width - w) / 2), float((height - h) / 2), imageScale, tint);
    } else {
        c.FillRectangle(Rectangle(0, 0, width, height), Theme::BlackColor);
    }
    ClippedControl::OnRender(g);
}

} // namespace ostra
