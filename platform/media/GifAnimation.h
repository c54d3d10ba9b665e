#pragma once
// Decodes an animated GIF held in memory frame after frame, composing each
// frame onto an RGB canvas (transparency and disposal applied) and starting
// over after the last frame. The bytes are untrusted and must stay in place
// for the life of the object.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/GifAnimationLzw.h"

struct GifFileType;
struct ColorMapObject;

namespace ostra {

class GifAnimation {
public:
    // A canvas of more pixels than this per input byte cannot be the real
    // content of the file (LZW packs at most a few thousand pixels per byte).
    static constexpr size_t MaxCanvasPixelsPerInputByte = 1024;
    static constexpr size_t MinCanvasPixelLimit = 65536;

    enum class AdvanceResult : int { Failed = -1, Restarted = 0, Next = 1 };

    // Nothing when the data is not a GIF or its canvas is implausible.
    static GifAnimation* Open(const uint8_t* data, size_t length);
    ~GifAnimation();
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    // Display time of the current frame in milliseconds; 0 before the first.
    int FrameDelay() const { return delayMilliseconds; }
    AdvanceResult AdvanceFrame();
    // Copies the canvas as rows of RGB triples; pixels wider than 3 bytes keep
    // their extra bytes.
    void RenderFrame(uint8_t* buffer, int stride, int bytesPerPixel) const;

    // The read position in the caller's bytes; public for giflib's callback.
    struct Source {
        const uint8_t* data;
        size_t length;
        size_t position;
    };

private:
    GifAnimation(const uint8_t* data, size_t length);
    bool Rewind();
    bool DecodeNextFrame();
    bool DecodeImage(int transparent, int ownDisposal);
    void ApplyDisposal();
    void FillBackground(int left, int top, int w, int h);
    void BuildColourTable(const ColorMapObject* map, int transparent);
    void ComposeRow(uint8_t* target, const uint8_t* indices, int count);

    Source source;
    GifFileType* file = nullptr;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> canvas;
    std::vector<uint8_t> saved;
    std::vector<uint8_t> line;
    std::vector<uint8_t> codes;
    GifAnimationLzw lzw;
    // The frame's colours as little-endian RGB words; its transparent index
    // or -1.
    uint32_t colours[256] = {};
    int transparentIndex = -1;
    uint8_t background[3] = {0, 0, 0};
    int delayMilliseconds = 0;
    // What the last drawn frame asks to be done with its area.
    int disposal = 0;
    int frameLeft = 0, frameTop = 0, frameWidth = 0, frameHeight = 0;
    int framesThisPass = 0;
};

} // namespace ostra
