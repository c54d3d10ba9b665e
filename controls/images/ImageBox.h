/*
 * Holds the picture source and drawing options that ImageBox and its subclasses share. Setters for
 * plain options go through SetAndMarkDirty, while replacing the texture or atlas name needs extra
 * work and is done in the source file.
 */
#pragma once
// One picture: an atlas image looked up by name, or a texture of its own.
#include <memory>
#include <string>

#include "controls/ClippedControl.h"
#include "render/Texture.h"
#include "render/types/Color.h"

namespace ostra {

class ImageBox : public ClippedControl {
public:
    ImageBox(const ControlContext& ctx, const std::string& atlasImageName);
    ImageBox(const ControlContext& ctx, std::unique_ptr<Texture> texture);
    ~ImageBox() override;

    const std::string& AtlasImageName() const { return atlasImageName; }
    void SetAtlasImageName(const std::string& value);
    // The box keeps ownership; the pointer stops being valid once SetImage installs another
    // texture or the box is destroyed.
    Texture* Image() const { return bmp.get(); }
    void SetImage(std::unique_ptr<Texture> value);
    Color Tint() const { return tint; }
    void SetTint(Color value) { SetAndMarkDirty(tint, value); }
    float ImageScale() const { return imageScale; }
    void SetImageScale(float value) { SetAndMarkDirty(imageScale, value); }
    bool StretchImageToFill() const { return stretch; }
    void SetStretchImageToFill(bool value) { SetAndMarkDirty(stretch, value); }
    bool FlipImage() const { return flip; }
    void SetFlipImage(bool value) { SetAndMarkDirty(flip, value); }

    void UpdateAtlasBitmap();
    void AutoSizeToImage();
    void OnRender(GraphicsBase& g) override;

protected:
    std::string atlasImageName;
    // Protected so that a subclass can fill it itself, as GifImageBox does with its decoded
    // frames.
    std::unique_ptr<Texture> bmp;
    TextureAtlasRef bmpAtlas;
    Color tint;
    float imageScale = 1.0f;
    bool stretch = false;
    bool flip = false;
};

} // namespace ostra
