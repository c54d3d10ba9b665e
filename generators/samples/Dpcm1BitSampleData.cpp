#include "generators/samples/Dpcm1BitSampleData.h"

#include <algorithm>
#include <cstdio>

#include "model/base/Blob.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleDataParameters.h"
#include "model/samples/SampleFormat.h"
#include "platform/audio/WaveUtils.h"

namespace ostra {

namespace {

// Brings n bytes to the DMC length 16k + 1. Added bytes alternate around the
// final level: 0xAA after a last byte whose top bit is set, else 0x55.
void PadToDmcLength(std::vector<uint8_t>& bytes, int32_t padMode)
{
    const int32_t n = int32_t(bytes.size());
    const int32_t length = padMode == DpcmPadMode::Trim ? (n - 1) / 16 * 16 + 1 : (n + 14) / 16 * 16 + 1;
    if (length == n)
        return;
    const uint8_t fill = !bytes.empty() && (bytes.back() & 0x80) ? 0xAA : 0x55;
    bytes.resize(size_t(length), fill);
}

} // namespace

const LocalizedTexts Dpcm1BitSampleData::Texts{
    "Dpcm1BitSampleData", {{"DescriptionLabel", &DescriptionLabel}, {"DescriptionDetailedFormat", &DescriptionDetailedFormat}}};

Dpcm1BitSampleData::Dpcm1BitSampleData() : SampleData(false)
{
    sampleRate_ = Frequencies[DefaultRateIndex];
}

Dpcm1BitSampleData::Dpcm1BitSampleData(bool input, std::vector<uint8_t> data)
    : SampleData(input), data_(std::make_shared<const Blob>(std::move(data)))
{
    sampleRate_ = Frequencies[DefaultRateIndex];
}

HashName Dpcm1BitSampleData::FormatName() const
{
    return SampleFormat::Dpcm1Bit;
}

void Dpcm1BitSampleData::SetSampleRateIndex(int32_t index)
{
    sampleRateIndex_ = std::clamp(index, 0, int32_t(Frequencies.size()) - 1);
    sampleRate_ = Frequencies[size_t(sampleRateIndex_)];
}

const Dpcm1BitSampleData* Dpcm1BitSampleData::SourceDpcm() const
{
    if (input_ || !sample_)
        return nullptr;
    auto* source = dynamic_cast<const Dpcm1BitSampleData*>(sample_->SourceData());
    return source == this ? nullptr : source;
}

int32_t Dpcm1BitSampleData::DacInitialValue() const
{
    const auto* source = SourceDpcm();
    return source ? source->dacInitialValue_ : dacInitialValue_;
}

bool Dpcm1BitSampleData::ReverseBits() const
{
    const auto* source = SourceDpcm();
    return source ? source->reverseBits_ : reverseBits_;
}

void Dpcm1BitSampleData::SetDacInitialValue(int32_t value)
{
    dacInitialValue_ = value;
    if (input_ && sample_)
        sample_->IncrementSourceVersion();
}

void Dpcm1BitSampleData::SetReverseBits(bool reverse)
{
    reverseBits_ = reverse;
    if (input_ && sample_)
        sample_->IncrementSourceVersion();
}

std::optional<std::vector<float>> Dpcm1BitSampleData::GetPcmData(int) const
{
    if (!data_)
        return std::nullopt;
    const auto bytes = data_->GetSpan<uint8_t>();
    if (input_ && reverseBits_) {
        std::vector<uint8_t> reversed(bytes.begin(), bytes.end());
        WaveUtils::ReverseDpcmBits(reversed);
        return WaveUtils::DpcmToWave(reversed, DacInitialValue());
    }
    return WaveUtils::DpcmToWave(bytes, DacInitialValue());
}

void Dpcm1BitSampleData::InitializeForSource(const SampleData&, int32_t)
{
    SetSampleRateIndex(DefaultRateIndex);
    data_.reset();
}

std::string Dpcm1BitSampleData::GetLocalizedDescription(bool detailed) const
{
    return detailed ? DescriptionDetailedFormat.Format(FormatRate(sampleRate_), BlockSize(data_))
                    : DescriptionLabel.Value();
}

void Dpcm1BitSampleData::SetFromPcmData(const std::vector<float>& left, const std::vector<float>*, float startTime,
                                        int32_t)
{
    const int roundMode = padMode_ == DpcmPadMode::Round ? 2 : 0;
    auto bytes = WaveUtils::WaveToDpcm(left, sampleRate_, sampleRate_, DacInitialValue(), MaxBytes, roundMode);
    if (padMode_ != DpcmPadMode::Round)
        PadToDmcLength(bytes, padMode_);
    if (reverseBits_)
        WaveUtils::ReverseDpcmBits(bytes);
    data_ = std::make_shared<const Blob>(std::move(bytes));
    startTime_ = startTime;
}

void Dpcm1BitSampleData::Serialize(ProjectBuffer& buffer)
{
    SampleData::Serialize(buffer);
    buffer.Serialize(sampleRateIndex_);
    buffer.Serialize(dacInitialValue_);
    buffer.Serialize(padMode_);
    buffer.Serialize(reverseBits_);
    if (buffer.IsReading())
        sampleRateIndex_ = std::clamp(sampleRateIndex_, 0, int32_t(Frequencies.size()) - 1);
    if (input_)
        buffer.Serialize(data_);
}

namespace {

Dpcm1BitSampleData& DpcmOf(IParameterProvider* provider)
{
    return dynamic_cast<Dpcm1BitSampleData&>(*provider);
}

void FillDpcmParameters(ParameterSet& s, bool output)
{
    using P = SampleDataParameters;
    auto& rate = s.Add(std::make_unique<ParameterInfo>(P::SampleRate.hash, P::SampleRateLabel.Value(),
                                                       Dpcm1BitSampleData::DefaultRateIndex));
    rate.SetLocalizedTooltip(P::SampleRateTooltip.Value());
    rate.SetMaxValue([](IParameterProvider*) { return float(Dpcm1BitSampleData::Frequencies.size() - 1); });
    rate.SetGetter([](IParameterProvider* p) { return ParameterValue(DpcmOf(p).SampleRateIndex()); });
    rate.SetSetter([](IParameterProvider* p, ParameterValue v) { DpcmOf(p).SetSampleRateIndex(v.Integer()); });
    rate.SetListItems([](IParameterProvider*) {
        std::vector<std::string> items;
        for (float hz : Dpcm1BitSampleData::Frequencies) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f Hz", double(hz));
            items.push_back(text);
        }
        return items;
    });

    auto& dac = s.Add(std::make_unique<ParameterInfo>(P::DacInitialValue.hash, P::DacInitialValueLabel.Value(),
                                                      Dpcm1BitSampleData::DefaultDacInitialValue));
    dac.SetLocalizedTooltip(P::DacInitialValueTooltip.Value());
    dac.SetMaxValue([](IParameterProvider*) { return 127.0f; });
    dac.SetGetter([](IParameterProvider* p) { return ParameterValue(DpcmOf(p).DacInitialValue()); });
    dac.SetSetter([](IParameterProvider* p, ParameterValue v) { DpcmOf(p).SetDacInitialValue(v.Integer()); });
    dac.SetEditable([](IParameterProvider* p) { return DpcmOf(p).CanEditDpcmProperties(); });

    auto& reverse = s.Add(std::make_unique<ParameterInfo>(P::ReverseBits.hash, P::ReverseBitsLabel.Value(), false));
    reverse.SetLocalizedTooltip(P::ReverseBitsTooltip.Value());
    reverse.SetGetter([](IParameterProvider* p) { return ParameterValue(DpcmOf(p).ReverseBits()); });
    reverse.SetSetter([](IParameterProvider* p, ParameterValue v) { DpcmOf(p).SetReverseBits(v.Boolean()); });
    reverse.SetEditable([](IParameterProvider* p) { return DpcmOf(p).CanEditDpcmProperties(); });

    if (!output)
        return;
    auto& pad = s.Add(std::make_unique<ParameterInfo>(P::PadMode.hash, P::PadModeLabel.Value(), DpcmPadMode::Pad));
    pad.SetLocalizedTooltip(P::PadModeTooltip.Value());
    pad.SetMaxValue([](IParameterProvider*) { return 2.0f; });
    pad.SetGetter([](IParameterProvider* p) { return ParameterValue(DpcmOf(p).PadMode()); });
    pad.SetSetter([](IParameterProvider* p, ParameterValue v) { DpcmOf(p).SetPadMode(v.Integer()); });
    pad.SetListItems([](IParameterProvider*) {
        std::vector<std::string> items;
        for (const auto& name : P::PadModeNames)
            items.push_back(name.Value());
        return items;
    });
}

} // namespace

ParameterSet& Dpcm1BitSampleData::InputParameters()
{
    static ParameterSet& set =
        SampleDataParameters::Build(SampleFormat::Dpcm1Bit, true, [](ParameterSet& s) { FillDpcmParameters(s, false); });
    return set;
}

ParameterSet& Dpcm1BitSampleData::OutputParameters()
{
    static ParameterSet& set =
        SampleDataParameters::Build(SampleFormat::Dpcm1Bit, false, [](ParameterSet& s) { FillDpcmParameters(s, true); });
    return set;
}

} // namespace ostra
