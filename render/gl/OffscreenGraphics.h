#pragma once
// A renderer that draws into a colour texture of its own instead of the
// window: its frame end composites into its own framebuffer, so GetBitmap
// reads back the finished image. Builds no atlases.
#include <cstdint>
#include <memory>
#include <vector>

#include "render/Texture.h"
#include "render/gl/Graphics.h"

namespace ostra {

class OffscreenGraphics : public Graphics {
public:
    // renderToBackBuffer has no effect: the image always goes to the texture.
    static std::unique_ptr<OffscreenGraphics> Create(const DpiScaling& dpi, int imageSizeX, int imageSizeY,
                                                     bool renderToBackBuffer, bool filter = false);
    OffscreenGraphics(const DpiScaling& dpi, int imageSizeX, int imageSizeY, bool filter);
    ~OffscreenGraphics() override;

    int TextureName() const { return int(texture); }
    int SizeX() const { return resX; }
    int SizeY() const { return resY; }

    void BeginDrawFrame(Rectangle rect, bool clear, Color clearColor, int scaling = 1) override;
    void EndDrawFrame(bool clearAlpha = false) override;
    // A record of the colour texture that does not own it.
    std::unique_ptr<Texture> GetTexture();
    // resX x resY pixels, top row first, each as the bytes A, R, G, B.
    void GetBitmap(std::vector<uint8_t>& data);
    // Draws the colour texture as one quad into the bound framebuffer.
    void RenderToBackBufferFlipped(int target);
    void Dispose() override;

protected:
    int FinalFramebuffer() const override { return int(fbo); }
    bool FinalIsBackBuffer() const override { return false; }

private:
    GLuint fbo = 0;
    GLuint texture = 0;
    GLuint depth = 0;
    int resX = 0;
    int resY = 0;
    bool disposedOffscreen = false;
};

} // namespace ostra
