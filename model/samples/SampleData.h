#pragma once
// The sound of a sample in one storage format. A sample keeps two of these:
// its source data, as imported, and its target data, the same sound converted
// into the format its playing chip needs. Target data that holds nothing of
// its own is a pass-through: playback then uses the source unchanged.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/base/HashName.h"
#include "model/parameters/IParameterProvider.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Blob;
class ParameterSet;
class ProjectBuffer;
class Sample;

class SampleData : public IParameterProvider {
public:
    static inline LocalizedString MonoLabel;
    static inline LocalizedString StereoLabel;
    static const LocalizedTexts Texts;

    explicit SampleData(bool input) : input_(input) {}
    ~SampleData() override = default;
    SampleData(const SampleData&) = delete;
    SampleData& operator=(const SampleData&) = delete;

    bool IsInput() const { return input_; }
    float SampleRate() const { return sampleRate_; }
    float StartTime() const { return startTime_; }
    float Duration() const { return sampleRate_ > 0 ? float(NumSamples()) / sampleRate_ : 0.0f; }
    ostra::Sample* Sample() const { return sample_; }
    void SetOwningSample(ostra::Sample* sample) { sample_ = sample; }

    virtual HashName FormatName() const = 0;
    virtual int32_t NumChannels() const = 0;
    virtual int32_t NumSamples() const = 0;
    virtual int32_t LoopPoint() const { return -1; }
    virtual int32_t SampleGranularity() const = 0;
    virtual bool IsPassThrough() const = 0;
    virtual bool SupportsLoopPoint() const = 0;
    // The kind's input set for source data, its output set for target data.
    ParameterSet& Parameters() const override = 0;
    virtual int64_t DataHash() const = 0;
    virtual const void* DataPointerLeft() const = 0;
    virtual const void* DataPointerRight() const { return nullptr; }
    // The blocks behind the data pointers, for a player that keeps them
    // alive while a native generator still reads them; none without data.
    virtual std::shared_ptr<const Blob> DataBlockLeft() const { return nullptr; }
    virtual std::shared_ptr<const Blob> DataBlockRight() const { return nullptr; }
    // Channel 0 or 1, or -1 for the mono mix; nothing without data.
    virtual std::optional<std::vector<float>> GetPcmData(int channel) const = 0;
    virtual bool CanPassThrough(const SampleData& source) const = 0;
    virtual void InitializeForSource(const SampleData& source, int32_t loopPoint) = 0;
    virtual std::string GetLocalizedDescription(bool detailed) const = 0;
    virtual void ValidateIntegrity() const {}
    virtual void SetFromPcmData(const std::vector<float>& /*left*/, const std::vector<float>* /*right*/,
                                float /*startTime*/, int32_t /*loopPoint*/)
    {
    }
    virtual void Serialize(ProjectBuffer& buffer);

protected:
    // Shared by the kinds that keep a single block.
    static int64_t BlockHash(const std::shared_ptr<const Blob>& block);
    static const void* BlockPointer(const std::shared_ptr<const Blob>& block);
    static int32_t BlockSize(const std::shared_ptr<const Blob>& block);
    static std::string FormatRate(float rate);

    bool input_;
    float sampleRate_ = 0.0f;
    float startTime_ = 0.0f;
    ostra::Sample* sample_ = nullptr;
};

} // namespace ostra
