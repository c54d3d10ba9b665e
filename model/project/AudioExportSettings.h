#pragma once
// The last choices of the audio export, kept in the project file.
#include <cstdint>
#include <vector>

#include "model/project/ExportKinds.h"
#include "model/project/IProjectSerializable.h"

namespace ostra {

class Project;

class AudioExportSettings : public IProjectSerializable {
public:
    AudioExportSettings() = default;

    int32_t SongId() const { return songId_; }
    void SetSongId(int32_t id) { songId_ = id; }
    HashName Format() const { return format_; }
    void SetFormat(HashName format) { format_ = format; }
    int32_t SampleRate() const { return sampleRate_; }
    void SetSampleRate(int32_t rate) { sampleRate_ = rate; }
    int32_t BitRate() const { return bitRate_; }
    void SetBitRate(int32_t rate) { bitRate_ = rate; }
    HashName LoopMode() const { return loopMode_; }
    void SetLoopMode(HashName mode) { loopMode_ = mode; }
    int32_t LoopCount() const { return loopCount_; }
    void SetLoopCount(int32_t count) { loopCount_ = count; }
    int32_t Duration() const { return duration_; }
    void SetDuration(int32_t duration) { duration_ = duration; }
    std::vector<int32_t>& DisabledChannels() { return disabledChannels_; }

    void ResetToDefault() { *this = AudioExportSettings(); }
    void Cleanup(const Project& project);
    void Serialize(ProjectBuffer& buffer) override;

private:
    int32_t songId_ = -1;
    HashName format_ = AudioExportFormat::WavFloat;
    int32_t sampleRate_ = 48000;
    int32_t bitRate_ = 320;
    HashName loopMode_ = ExportLoopMode::Loop;
    int32_t loopCount_ = 1;
    int32_t duration_ = 120;
    std::vector<int32_t> disabledChannels_;
};

// The song an export falls back to: the first song, or none when the
// project has no song left.
int32_t ExportSongFallback(const Project& project, int32_t songId);

} // namespace ostra
