#pragma once
// Plays an animated GIF: a thread of the box's own decodes frames ahead into
// a ring of three buffers, and each render uploads the newest frame that is
// due to the box's texture.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "controls/images/ImageBox.h"
#include "platform/media/GifModule.h"

namespace ostra {

class GifImageBox : public ImageBox {
public:
    static constexpr int MaxBufferedFrames = 3;

    explicit GifImageBox(const ControlContext& ctx);
    ~GifImageBox() override;

    bool LoadGifFromResource(const std::string& name);
    bool LoadGifFromFile(const std::string& path);
    bool LoadGifFromBytes(std::vector<uint8_t> bytes);
    void UnloadGif(bool disposeTexture);
    void StartDecodeThread();
    void StopDecodeThread();
    void Dispose();

    bool IsLoaded() const { return gif != nullptr; }
    Point CanvasSize() const { return Point(sizeX, sizeY); }
    float DisplayTime() const { return time; }
    // Presentation time of the frame last put into the texture; -1 before one.
    float ShownFrameTime() const { return shownFrameTime; }
    // Frames decoded and waiting to be shown.
    int PendingFrameCount();

    void Tick(float delta) override;
    void OnRender(GraphicsBase& g) override;

private:
    struct Frame {
        float Time = -1.0f;
        std::vector<uint8_t> Buffer;
    };

    void DecodeLoop();
    // Waits for a wake-up; true when the loop is to end (quitting wins).
    bool WaitForSignal();
    bool QuitRequested();
    void UploadDueFrame(GraphicsBase& g);

    GifHandle gif = nullptr;
    int sizeX = 0;
    int sizeY = 0;
    float time = -1.0f;
    float shownFrameTime = -1.0f;
    std::vector<uint8_t> imageData;
    std::array<Frame, MaxBufferedFrames> frames;
    // Guards every frame's Time and the two signals.
    std::mutex framesLock;
    std::condition_variable signal;
    bool decodeSignalled = false;
    bool quitSignalled = false;
    std::thread decodeTask;
};

} // namespace ostra
