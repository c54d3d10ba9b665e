#pragma once
// One audio export: the song rendered on a worker thread, then turned into a
// WAV (32-bit float) or Ogg Vorbis file, which stays in memory until the
// user has chosen where to save it. A WAV file is its header and the rendered
// samples themselves, written from where they are: copying minutes of audio
// behind a header would double the memory and cost a pass over every byte.
// The worker and the UI thread share only the progress interface; the file is
// read after Join.
#include <array>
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

    // After Join: whether there is a file, which is not so when the render
    // was cancelled or the encoder failed; and its size in bytes.
    bool HasFile() const { return wavHeader.has_value() || encoded.has_value(); }
    uint64_t FileSize() const;
    // Writes the file and answers whether every byte reached the stream.
    bool WriteFile(std::ostream& stream) const;

private:
    void Encode(std::vector<float>&& rendered);

    AudioExportRequest request;
    ISlowTaskInterface& progress;
    // A WAV file: its header before the samples.
    std::optional<std::array<uint8_t, 44>> wavHeader;
    std::vector<float> samples;
    // A Vorbis file: its bytes.
    std::optional<std::vector<uint8_t>> encoded;
    std::jthread worker;
};

} // namespace ostra
