#include "generators/samples/AdpcmASampleData.h"

#include "generators/codecs/AdpcmACodec.h"
#include "model/base/Blob.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleDataParameters.h"
#include "model/samples/SampleFormat.h"

namespace ostra {

const LocalizedTexts AdpcmASampleData::Texts{
    "AdpcmASampleData", {{"DescriptionLabel", &DescriptionLabel}, {"DescriptionDetailedFormat", &DescriptionDetailedFormat}}};

AdpcmASampleData::AdpcmASampleData(bool input, std::vector<uint8_t> data)
    : SampleData(input), data_(std::make_shared<const Blob>(std::move(data)))
{
    sampleRate_ = FixedRate;
}

HashName AdpcmASampleData::FormatName() const
{
    return SampleFormat::AdpcmA;
}

int32_t AdpcmASampleData::NumSamples() const
{
    if (!data_ && sample_ && sample_->SourceData() && sample_->SourceData() != this)
        return sample_->SourceData()->NumSamples();
    return BlockSize(data_) * 2;
}

std::optional<std::vector<float>> AdpcmASampleData::GetPcmData(int) const
{
    if (!data_)
        return std::nullopt;
    return AdpcmACodec::Decode(data_->GetSpan<uint8_t>());
}

bool AdpcmASampleData::CanPassThrough(const SampleData& source) const
{
    return source.FormatName() == SampleFormat::AdpcmA && source.SampleRate() == sampleRate_;
}

void AdpcmASampleData::InitializeForSource(const SampleData&, int32_t)
{
    sampleRate_ = FixedRate;
    data_.reset();
}

std::string AdpcmASampleData::GetLocalizedDescription(bool detailed) const
{
    return detailed ? DescriptionDetailedFormat.Format(FormatRate(sampleRate_)) : DescriptionLabel.Value();
}

void AdpcmASampleData::SetFromPcmData(const std::vector<float>& left, const std::vector<float>*, float startTime,
                                      int32_t)
{
    data_ = std::make_shared<const Blob>(AdpcmACodec::Encode(left));
    startTime_ = startTime;
}

void AdpcmASampleData::Serialize(ProjectBuffer& buffer)
{
    SampleData::Serialize(buffer);
    if (input_)
        buffer.Serialize(data_);
}

ParameterSet& AdpcmASampleData::InputParameters()
{
    static ParameterSet& set = SampleDataParameters::Build(SampleFormat::AdpcmA, true, nullptr);
    return set;
}

ParameterSet& AdpcmASampleData::OutputParameters()
{
    static ParameterSet& set = SampleDataParameters::Build(SampleFormat::AdpcmA, false, nullptr);
    return set;
}

} // namespace ostra
