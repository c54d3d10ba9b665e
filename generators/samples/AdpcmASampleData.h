#pragma once
// The YM2610 ADPCM-A format: two 4-bit codes per byte, high nibble first, at
// the chip's fixed rate.
#include "model/samples/SampleData.h"

namespace ostra {

class AdpcmASampleData : public SampleData {
public:
    static constexpr float FixedRate = 18518.52f;
    static inline LocalizedString DescriptionLabel;
    static inline LocalizedString DescriptionDetailedFormat;
    static const LocalizedTexts Texts;

    AdpcmASampleData() : SampleData(false) { sampleRate_ = FixedRate; }
    AdpcmASampleData(bool input, std::vector<uint8_t> data);

    static ParameterSet& InputParameters();
    static ParameterSet& OutputParameters();
    ParameterSet& Parameters() const override { return input_ ? InputParameters() : OutputParameters(); }
    HashName FormatName() const override;
    int32_t NumChannels() const override { return 1; }
    int32_t NumSamples() const override;
    int32_t SampleGranularity() const override { return 2; }
    bool IsPassThrough() const override { return !data_; }
    bool SupportsLoopPoint() const override { return false; }
    int64_t DataHash() const override { return BlockHash(data_); }
    const void* DataPointerLeft() const override { return BlockPointer(data_); }
    std::shared_ptr<const Blob> DataBlockLeft() const override { return data_; }
    std::optional<std::vector<float>> GetPcmData(int channel) const override;
    bool CanPassThrough(const SampleData& source) const override;
    void InitializeForSource(const SampleData& source, int32_t loopPoint) override;
    std::string GetLocalizedDescription(bool detailed) const override;
    void SetFromPcmData(const std::vector<float>& left, const std::vector<float>* right, float startTime,
                        int32_t loopPoint) override;
    void Serialize(ProjectBuffer& buffer) override;

private:
    std::shared_ptr<const Blob> data_;
};

} // namespace ostra
