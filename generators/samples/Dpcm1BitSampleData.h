#pragma once
// The 1-bit delta code of the NES DMC channel: 8 samples per byte, least
// significant bit first, played at one of the channel's 16 rates.
#include <array>

#include "model/samples/SampleData.h"

namespace ostra {

// How an encoded DMC stream is brought to the channel's 16k + 1 byte length.
struct DpcmPadMode {
    static constexpr int32_t Pad = 0;
    static constexpr int32_t Trim = 1;
    static constexpr int32_t Round = 2;
};

class Dpcm1BitSampleData : public SampleData {
public:
    static constexpr int32_t MaxBytes = 4081;
    static constexpr int32_t DefaultRateIndex = 15;
    static constexpr int32_t DefaultDacInitialValue = 64;
    // The NTSC DMC rates in Hz, by rate index.
    static constexpr std::array<float, 16> Frequencies{4181.71f,  4709.93f,  5264.04f,  5593.04f,
                                                       6257.95f,  7046.35f,  7919.35f,  8363.42f,
                                                       9419.86f,  11186.08f, 12604.04f, 13982.60f,
                                                       16884.65f, 21306.82f, 24857.96f, 33143.95f};
    static inline LocalizedString DescriptionLabel;
    static inline LocalizedString DescriptionDetailedFormat;
    static const LocalizedTexts Texts;

    Dpcm1BitSampleData();
    Dpcm1BitSampleData(bool input, std::vector<uint8_t> data);

    static ParameterSet& InputParameters();
    static ParameterSet& OutputParameters();
    ParameterSet& Parameters() const override { return input_ ? InputParameters() : OutputParameters(); }
    HashName FormatName() const override;
    int32_t NumChannels() const override { return 1; }
    int32_t NumSamples() const override { return BlockSize(data_) * 8; }
    int32_t SampleGranularity() const override { return 8; }
    bool IsPassThrough() const override { return !data_; }
    bool SupportsLoopPoint() const override { return false; }
    int64_t DataHash() const override { return BlockHash(data_); }
    const void* DataPointerLeft() const override { return BlockPointer(data_); }
    std::shared_ptr<const Blob> DataBlockLeft() const override { return data_; }
    std::optional<std::vector<float>> GetPcmData(int channel) const override;
    bool CanPassThrough(const SampleData&) const override { return false; }
    void InitializeForSource(const SampleData& source, int32_t loopPoint) override;
    std::string GetLocalizedDescription(bool detailed) const override;
    void SetFromPcmData(const std::vector<float>& left, const std::vector<float>* right, float startTime,
                        int32_t loopPoint) override;
    void Serialize(ProjectBuffer& buffer) override;

    int32_t SampleRateIndex() const { return sampleRateIndex_; }
    // Out-of-range indexes (from a damaged file) are clamped into the table.
    void SetSampleRateIndex(int32_t index);
    int32_t PadMode() const { return padMode_; }
    void SetPadMode(int32_t mode) { padMode_ = mode; }
    // Target data of a DMC source follows the source's DAC start and bit order.
    int32_t DacInitialValue() const;
    bool ReverseBits() const;
    bool CanEditDpcmProperties() const { return !SourceDpcm(); }
    void SetDacInitialValue(int32_t value);
    void SetReverseBits(bool reverse);
    int32_t DataSizeBytes() const { return BlockSize(data_); }

private:
    const Dpcm1BitSampleData* SourceDpcm() const;

    int32_t sampleRateIndex_ = DefaultRateIndex;
    int32_t dacInitialValue_ = DefaultDacInitialValue;
    int32_t padMode_ = DpcmPadMode::Pad;
    bool reverseBits_ = false;
    std::shared_ptr<const Blob> data_;
};

} // namespace ostra
