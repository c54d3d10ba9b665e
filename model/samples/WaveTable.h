/*
 * Holds the waves back to back in one vector and hands out spans into it, so wave i starts at i *
 * waveSize_ and spans taken before a Resize may no longer be valid. Value and grid limits are not
 * stored but derived from the set's bit depth on each call. The setters for sample settings
 * rewrite the values at once, while the inline setters only store what they are given.
 */
#pragma once
// One or more single-cycle waves of equal size, stored as small integers at
// the owning set's bit depth, played one after another with an optional loop
// wave and release wave. The content is a preset shape, hand-edited values,
// or waves cut from a project sample.
#include <cstdint>
#include <span>
#include <vector>

#include "model/base/HashName.h"
#include "model/samples/WaveTablePreset.h"

namespace ostra {

class ProjectBuffer;
class Sample;
class WaveTableSet;

class WaveTable {
public:
    WaveTable() = default;
    WaveTable(WaveTableSet* set, int32_t id, int32_t waveSize);
    virtual ~WaveTable() = default;
    WaveTable(const WaveTable&) = delete;
    WaveTable& operator=(const WaveTable&) = delete;

    int32_t Id() const { return id_; }
    int64_t PlayerVersion() const { return playerVersion_; }
    WaveTableSet* Set() const { return set_; }
    void SetSet(WaveTableSet* set) { set_ = set; }
    int32_t Loop() const { return loop_; }
    // Stores the index unchecked; SetLoopAndRelease is the setter that clamps to the wave count.
    void SetLoop(int32_t loop) { loop_ = loop; }
    int32_t Release() const { return release_; }
    void SetRelease(int32_t release) { release_ = release; }
    int32_t WaveSize() const { return waveSize_; }
    int32_t WaveCount() const { return waveCount_; }
    int32_t WaveSizeTimesCount() const { return waveSize_ * waveCount_; }
    std::span<int16_t> Span() { return data_; }
    std::span<const int16_t> Span() const { return data_; }
    HashName PresetName() const { return preset_; }

    ostra::Sample* SourceSample() const { return sourceSample_; }
    void SetSourceSample(ostra::Sample* sample);
    int32_t SamplePeriod() const { return samplePeriod_; }
    void SetSamplePeriod(int32_t period);
    int32_t SampleOffset() const { return sampleOffset_; }
    void SetSampleOffset(int32_t offset);
    bool SampleNormalize() const { return sampleNormalize_; }
    void SetSampleNormalize(bool on);

    bool HasLoopPoint() const { return loop_ >= 0; }
    // Turning a point on picks a starting place: wave 0 for the loop, the last wave for the
    // release.
    void SetHasLoopPoint(bool on) { loop_ = on ? 0 : -1; }
    bool HasReleasePoint() const { return release_ >= 0; }
    void SetHasReleasePoint(bool on) { release_ = on ? waveCount_ - 1 : -1; }

    int32_t BitDepth() const;
    int32_t MinValue() const { return 0; }
    // 8 bits give 255 here and 256 for MaxGrid(); 4 bits give 15 and 16.
    int32_t MaxValue() const { return (1 << BitDepth()) - 1; }
    int32_t Range() const { return MaxValue(); }
    int32_t MinGrid() const { return 0; }
    int32_t MaxGrid() const { return 1 << BitDepth(); }
    int32_t GridRange() const { return MaxGrid(); }
    int32_t MajorGrid() const;

    void Resize(int32_t waveSize, int32_t waveCount);
    void ClampValues();
    void Resample();
    // Throws std::logic_error on a table without waves.
    void SetLoopAndRelease(int32_t loop, int32_t release);
    void SetFromPreset(HashName preset);
    // Needed after values are edited through a span: with a shape name still in place, the next
    // Resize or SetBitDepth would draw over the edits.
    void MarkCustomPreset() { preset_ = WaveTablePreset::Custom; }
    // Forgets the sample but keeps the waves already cut from it.
    void MarkNotResampled() { sourceSample_ = nullptr; }
    // Throws std::out_of_range for a wave beyond the data.
    std::span<int16_t> GetWaveSpan(int32_t wave);
    void IncrementPlayerVersion();
    void ValidateIntegrity() const {}
    virtual void Serialize(ProjectBuffer& buffer);

private:
    int32_t id_ = -1;
    int64_t playerVersion_ = 0;
    WaveTableSet* set_ = nullptr;
    std::vector<int16_t> data_;
    HashName preset_ = WaveTablePreset::SawUp;
    // -1 means no loop wave; release_ follows the same rule.
    int32_t loop_ = -1;
    int32_t release_ = -1;
    int32_t waveSize_ = 0;
    int32_t waveCount_ = 0;
    // Not owned; WaveTableSet::NotifySampleDeleted clears it when the sample goes away.
    ostra::Sample* sourceSample_ = nullptr;
    int32_t sampleOffset_ = 0;
    // Number of sample frames that one wave spans.
    int32_t samplePeriod_ = 128;
    bool sampleNormalize_ = true;
};

} // namespace ostra
