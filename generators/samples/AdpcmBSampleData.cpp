#include "generators/samples/AdpcmBSampleData.h"

#include "generators/codecs/AdpcmBCodec.h"
#include "model/base/Blob.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleDataParameters.h"
#include "model/samples/SampleFormat.h"

namespace ostra {

const LocalizedTexts AdpcmBSampleData::Texts{
    "AdpcmBSampleData", {{"DescriptionLabel", &DescriptionLabel}, {"DescriptionDetailedFormat", &DescriptionDetailedFormat}}};

AdpcmBSampleData::AdpcmBSampleData(bool input, std::vector<uint8_t> data)
    : SampleData(input), data_(std::make_shared<const Blob>(std::move(data)))
{
    sampleRate_ = DefaultRate;
}

HashName AdpcmBSampleData::FormatName() const
{
    return SampleFormat::AdpcmB;
}

int32_t AdpcmBSampleData::NumSamples() const
{
    if (!data_ && sample_ && sample_->SourceData() && sample_->SourceData() != this)
        return sample_->SourceData()->NumSamples();
    return BlockSize(data_) * 2;
}

std::optional<std::vector<float>> AdpcmBSampleData::GetPcmData(int) const
{
    if (!data_)
        return std::nullopt;
    return AdpcmBCodec::Decode(data_->GetSpan<uint8_t>());
}

bool AdpcmBSampleData::CanPassThrough(const SampleData& source) const
{
    return source.FormatName() == SampleFormat::AdpcmB && source.SampleRate() == sampleRate_;
}

void AdpcmBSampleData::InitializeForSource(const SampleData& source, int32_t loopPoint)
{
    sampleRate_ = source.SampleRate();
    loopPoint_ = loopPoint;
    data_.reset();
}

std::string AdpcmBSampleData::GetLocalizedDescription(bool detailed) const
{
    return detailed ? DescriptionDetailedFormat.Format(FormatRate(sampleRate_)) : DescriptionLabel.Value();
}

void AdpcmBSampleData::SetFromPcmData(const std::vector<float>& left, const std::vector<float>*, float startTime,
                                      int32_t loopPoint)
{
    data_ = std::make_shared<const Blob>(AdpcmBCodec::Encode(left));
    startTime_ = startTime;
    loopPoint_ = loopPoint;
}

void AdpcmBSampleData::Serialize(ProjectBuffer& buffer)
{
    SampleData::Serialize(buffer);
    buffer.Serialize(loopPoint_);
    if (input_)
        buffer.Serialize(data_);
}

ParameterSet& AdpcmBSampleData::InputParameters()
{
    static ParameterSet& set = SampleDataParameters::Build(SampleFormat::AdpcmB, true, nullptr);
    return set;
}

ParameterSet& AdpcmBSampleData::OutputParameters()
{
    static ParameterSet& set = SampleDataParameters::Build(SampleFormat::AdpcmB, false, [](ParameterSet& s) {
        SampleDataParameters::AddSampleRate(s, DefaultRate, 1850.0f, 55555.55f, true, [](SampleData& data, float rate) {
            static_cast<AdpcmBSampleData&>(data).SetSampleRate(rate);
        });
    });
    return set;
}

} // namespace ostra
