/*
 * Declares one class for both roles of float sound, the imported source and the converted target,
 * told apart by input_. The role selects the parameter set and decides whether samples are
 * serialized. The presence of the two blocks, not a separate flag, tells whether a target has its
 * own samples or passes its source through.
 */
#pragma once
// 32-bit float PCM, mono or stereo, with a loop point.
#include "model/samples/SampleData.h"

namespace ostra {

class PcmFloatSampleData : public SampleData {
public:
    static inline LocalizedString DescriptionLabel;
    static inline LocalizedString DescriptionDetailedFormat;
    static const LocalizedTexts Texts;

    // Makes an empty target, which is pass-through until it is filled; a source being loaded
    // becomes one when input_ is read.
    PcmFloatSampleData() : SampleData(false) {}
    PcmFloatSampleData(bool input, int32_t sampleRate, std::vector<float> left,
                       std::optional<std::vector<float>> right);

    static ParameterSet& InputParameters();
    static ParameterSet& OutputParameters();
    ParameterSet& Parameters() const override { return input_ ? InputParameters() : OutputParameters(); }
    HashName FormatName() const override;
    int32_t NumChannels() const override { return numChannels_; }
    int32_t NumSamples() const override;
    int32_t LoopPoint() const override { return loopPoint_; }
    // With a step of one frame, the conversion never has to round lengths or loop points to a
    // multiple.
    int32_t SampleGranularity() const override { return 1; }
    // Tests for missing blocks, not for empty ones: a target converted to zero frames is not
    // pass-through.
    bool IsPassThrough() const override { return !dataLeft_ && !dataRight_; }
    bool SupportsLoopPoint() const override { return true; }
    int64_t DataHash() const override;
    const void* DataPointerLeft() const override { return BlockPointer(dataLeft_); }
    const void* DataPointerRight() const override { return BlockPointer(dataRight_); }
    std::shared_ptr<const Blob> DataBlockLeft() const override { return dataLeft_; }
    std::shared_ptr<const Blob> DataBlockRight() const override { return dataRight_; }
    std::optional<std::vector<float>> GetPcmData(int channel) const override;
    bool CanPassThrough(const SampleData& source) const override;
    void InitializeForSource(const SampleData& source, int32_t loopPoint) override;
    std::string GetLocalizedDescription(bool detailed) const override;
    void SetFromPcmData(const std::vector<float>& left, const std::vector<float>* right, float startTime,
                        int32_t loopPoint) override;
    void Serialize(ProjectBuffer& buffer) override;

    void SetSampleRate(float rate) { sampleRate_ = rate; }
    // Changes only the wanted channel count; the blocks keep their old content until the owning
    // sample rebuilds its target.
    void SetMono(bool mono) { numChannels_ = mono ? 1 : 2; }
    bool Mono() const;
    bool CanBeStereo() const;

private:
    // A loaded source holds floats, and a stereo one as many on the right as
    // on the left: the longer channel is cut to the shorter.
    void KeepChannelsReadable();

    int32_t numChannels_ = 1;
    // Counted in frames of this data; -1 means no loop.
    int32_t loopPoint_ = -1;
    std::shared_ptr<const Blob> dataLeft_;
    std::shared_ptr<const Blob> dataRight_;
};

} // namespace ostra
