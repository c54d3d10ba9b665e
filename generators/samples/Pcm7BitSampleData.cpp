#include "generators/samples/Pcm7BitSampleData.h"

#include <algorithm>

#include "model/base/Blob.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleDataParameters.h"
#include "model/samples/SampleFormat.h"
#include "platform/audio/WaveUtils.h"

namespace ostra {

const LocalizedTexts Pcm7BitSampleData::Texts{
    "Pcm7BitSampleData", {{"DescriptionLabel", &DescriptionLabel}, {"DescriptionDetailedFormat", &DescriptionDetailedFormat}}};

Pcm7BitSampleData::Pcm7BitSampleData(bool input, std::vector<uint8_t> data)
    : SampleData(input), data_(std::make_shared<const Blob>(std::move(data)))
{
    sampleRate_ = 24000.0f;
}

HashName Pcm7BitSampleData::FormatName() const
{
    return SampleFormat::Pcm7Bit;
}

int32_t Pcm7BitSampleData::NumSamples() const
{
    if (!data_ && sample_ && sample_->SourceData() && sample_->SourceData() != this)
        return sample_->SourceData()->NumSamples();
    return BlockSize(data_);
}

std::optional<std::vector<float>> Pcm7BitSampleData::GetPcmData(int) const
{
    if (!data_)
        return std::nullopt;
    return WaveUtils::Unquantize(data_->GetSpan<uint8_t>(), 7);
}

bool Pcm7BitSampleData::CanPassThrough(const SampleData& source) const
{
    return source.FormatName() == SampleFormat::Pcm7Bit && source.SampleRate() == sampleRate_;
}

void Pcm7BitSampleData::InitializeForSource(const SampleData& source, int32_t)
{
    sampleRate_ = std::clamp(source.SampleRate(), MinOutputRate, MaxOutputRate);
    data_.reset();
}

std::string Pcm7BitSampleData::GetLocalizedDescription(bool detailed) const
{
    return detailed ? DescriptionDetailedFormat.Format(FormatRate(sampleRate_)) : DescriptionLabel.Value();
}

void Pcm7BitSampleData::SetFromPcmData(const std::vector<float>& left, const std::vector<float>*, float startTime,
                                       int32_t)
{
    data_ = std::make_shared<const Blob>(WaveUtils::Quantize(left, 7));
    startTime_ = startTime;
}

void Pcm7BitSampleData::Serialize(ProjectBuffer& buffer)
{
    SampleData::Serialize(buffer);
    if (input_)
        buffer.Serialize(data_);
}

ParameterSet& Pcm7BitSampleData::InputParameters()
{
    static ParameterSet& set = SampleDataParameters::Build(SampleFormat::Pcm7Bit, true, nullptr);
    return set;
}

ParameterSet& Pcm7BitSampleData::OutputParameters()
{
    static ParameterSet& set = SampleDataParameters::Build(SampleFormat::Pcm7Bit, false, [](ParameterSet& s) {
        SampleDataParameters::AddSampleRate(s, MaxOutputRate, MinOutputRate, MaxOutputRate, true,
                                            [](SampleData& data, float rate) {
                                                static_cast<Pcm7BitSampleData&>(data).SetSampleRate(rate);
                                            });
    });
    return set;
}

} // namespace ostra
