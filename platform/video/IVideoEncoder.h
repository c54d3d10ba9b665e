#pragma once
// Encodes rendered frames and a finished audio track into a video file.
#include <cstdint>
#include <span>
#include <string>

namespace ostra {

// Whatever holds a rendered frame: writes width x height pixels of 4 bytes
// (alpha, red, green, blue), rows from the top.
class IVideoFrameSource {
public:
    virtual ~IVideoFrameSource() = default;
    virtual void GetBitmap(std::span<uint8_t> argbPixels) = 0;
};

class IVideoEncoder {
public:
    virtual ~IVideoEncoder() = default;
    virtual bool BeginEncoding(int width, int height, int rateNumer, int rateDenom, int videoBitRate,
                               int audioBitRate, int unused, const std::string& audioFile,
                               const std::string& outputFile) = 0;
    virtual bool AddFrame(IVideoFrameSource& frame) = 0;
    virtual void EndEncoding(bool abort) = 0;
};

} // namespace ostra
