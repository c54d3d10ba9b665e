#pragma once
// One audio export: the song rendered on a worker thread, then encoded to
// the bytes of a WAV (32-bit float) or Ogg Vorbis file, which stay in
// memory until the user has chosen where to save them. The worker and the
// UI thread share only the progress interface; the bytes are read after Join.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "model/base/HashName.h"
#include "model/song/ChannelMask.h"
#include "platform/ISlowTaskInterface.h"

namespace ostra {

class Song;

struct AudioExportRequest {
    Song* song = nullptr;
    HashName format;
    int32_t sampleRate = 48000;
    int32_t bitRate = 320;      // kbit/s, Vorbis only
    int32_t loopCount = 1;      // passes through the song's loop
    int32_t durationSeconds = -1; // a fixed length; -1 renders to the song's end
    ChannelMask channelMask{true};
    std::string encodingStep;   // the progress text while encoding
};

class AudioExportJob {
public:
    AudioExportJob(AudioExportRequest request, ISlowTaskInterface& progress);
    ~AudioExportJob();
    AudioExportJob(const AudioExportJob&) = delete;
    AudioExportJob& operator=(const AudioExportJob&) = delete;

    void Start();
    void Join();
    // Runs the whole job on the calling thread.
    void Run();

    // After Join: the file, or none when the render was cancelled or the
    // encoder failed.
    const std::optional<std::vector<uint8_t>>& FileBytes() const { return fileBytes; }

    // Writes the bytes in one write and answers whether every byte reached
    // the stream.
    static bool WriteFile(std::ostream& stream, const std::vector<uint8_t>& bytes);

private:
    std::optional<std::vector<uint8_t>> Encode(const std::vector<float>& samples);

    AudioExportRequest request;
    ISlowTaskInterface& progress;
    std::optional<std::vector<uint8_t>> fileBytes;
    std::jthread worker;
};

} // namespace ostra
