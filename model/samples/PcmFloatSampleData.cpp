/*
 * Keeps float samples in shared read-only blobs, hands them out as copies, and saves or loads
 * them. A source is built from decoded vectors or read back from a buffer. A target either gets
 * its own blobs through SetFromPcmData or is emptied by InitializeForSource, after which it counts
 * its source's samples as its own. Only sources store their samples, so a target created while
 * loading stays empty until its Sample rebuilds it. The two parameter sets at the end expose the
 * sample rate and, for targets, a mono switch.
 */
#include "model/samples/PcmFloatSampleData.h"

#include "model/base/Blob.h"
#include "model/base/CorruptedDataError.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleDataParameters.h"
#include "model/samples/SampleFormat.h"
#include "platform/Utils.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ostra {

namespace {

// A long channel decoded for drawing is written once, page by page, and the
// faults of small pages cost more than the copy itself: ask for large ones
// before the first write.
std::vector<float> EmptyOnLargePages(size_t count)
{
    // Only capacity is reserved and the size stays zero, so callers have to append or assign at
    // most count values to stay within the advised memory.
    std::vector<float> values;
    values.reserve(count);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t LargePage = uintptr_t(2) << 20;
    // The range is rounded inwards to whole 2 MiB pages, so the advice never covers memory outside
    // the buffer. A 5 MiB buffer at 0x300000 gives first 0x400000 and end 0x800000, so 4 MiB are
    // advised; a buffer without one whole large page is left alone. The result of madvise is
    // ignored because a refusal costs only speed.
    const auto start = reinterpret_cast<uintptr_t>(values.data());
    const uintptr_t first = (start + LargePage - 1) & ~(LargePage - 1);
    const uintptr_t end = (start + count * sizeof(float)) & ~(LargePage - 1);
    if (first < end)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
    return values;
}

} // namespace

const LocalizedTexts PcmFloatSampleData::Texts{
    "PcmFloatSampleData", {{"DescriptionLabel", &DescriptionLabel}, {"DescriptionDetailedFormat", &DescriptionDetailedFormat}}};

PcmFloatSampleData::PcmFloatSampleData(bool input, int32_t sampleRate, std::vector<float> left,
                                       std::optional<std::vector<float>> right)
    : SampleData(input), numChannels_(right ? 2 : 1),
      dataLeft_(std::make_shared<const Blob>(std::move(left))),
      dataRight_(right ? std::make_shared<const Blob>(std::move(*right)) : Blob::Empty())
{
    sampleRate_ = float(sampleRate);
}

HashName PcmFloatSampleData::FormatName() const
{
    return SampleFormat::PcmFloat;
}

// The comparison with this keeps a source without blocks from calling itself without end.
int32_t PcmFloatSampleData::NumSamples() const
{
    // A pass-through target stands for its source.
    if (IsPassThrough() && sample_ && sample_->SourceData() && sample_->SourceData() != this)
        return sample_->SourceData()->NumSamples();
    return BlockSize(dataLeft_);
}

int64_t PcmFloatSampleData::DataHash() const
{
    if (dataRight_)
        return Utils::HashCombine(BlockHash(dataLeft_), BlockHash(dataRight_));
    return BlockHash(dataLeft_);
}

std::optional<std::vector<float>> PcmFloatSampleData::GetPcmData(int channel) const
{
    // A negative channel asks for a mono mix: 0.8 on the left and 0.4 on the right give 0.6.
    // Halving the sum keeps the mix within the range of its inputs, and frames past the end of a
    // shorter right channel are mixed with silence.
    if (channel < 0 && numChannels_ == 2 && dataLeft_ && dataRight_) {
        const auto left = dataLeft_->GetSpan<float>();
        const auto right = dataRight_->GetSpan<float>();
        std::vector<float> mix = EmptyOnLargePages(left.size());
        for (size_t i = 0; i < left.size(); ++i)
            mix.push_back((left[i] + (i < right.size() ? right[i] : 0.0f)) * 0.5f);
        return mix;
    }
    // Channel 1 is the right one; other numbers, including a negative one that was not mixed
    // above, give the left. A pass-through target has no block and gives nullopt.
    const auto& block = channel == 1 ? dataRight_ : dataLeft_;
    if (!block)
        return std::nullopt;
    const auto values = block->GetSpan<float>();
    std::vector<float> copy = EmptyOnLargePages(values.size());
    // Assigning fills the memory reserved above, whereas a vector built directly from the span
    // would allocate its own.
    copy.assign(values.begin(), values.end());
    return copy;
}

bool PcmFloatSampleData::CanPassThrough(const SampleData& source) const
{
    return source.FormatName() == SampleFormat::PcmFloat && source.SampleRate() == sampleRate_ &&
           source.NumChannels() == numChannels_;
}

// Dropping both blocks is what makes IsPassThrough true, so the target stands for its source until
// SetFromPcmData fills it.
void PcmFloatSampleData::InitializeForSource(const SampleData& source, int32_t loopPoint)
{
    sampleRate_ = source.SampleRate();
    numChannels_ = source.NumChannels();
    loopPoint_ = loopPoint;
    dataLeft_.reset();
    dataRight_.reset();
}

std::string PcmFloatSampleData::GetLocalizedDescription(bool detailed) const
{
    if (!detailed)
        return DescriptionLabel.Value();
    return DescriptionDetailedFormat.Format(FormatRate(sampleRate_),
                                            numChannels_ == 2 ? StereoLabel.Value() : MonoLabel.Value());
}

void PcmFloatSampleData::SetFromPcmData(const std::vector<float>& left, const std::vector<float>* right, float startTime,
                                        int32_t loopPoint)
{
    // The left block is created even for an empty vector, so a converted target never counts as
    // pass-through. The rate and channel count are not touched; the caller has already converted
    // to them.
    dataLeft_ = std::make_shared<const Blob>(left);
    dataRight_ = right ? std::make_shared<const Blob>(*right) : Blob::Empty();
    startTime_ = startTime;
    loopPoint_ = loopPoint;
}

bool PcmFloatSampleData::Mono() const
{
    return numChannels_ == 1 || (sample_ && sample_->SourceData() && sample_->SourceData()->NumChannels() == 1);
}

bool PcmFloatSampleData::CanBeStereo() const
{
    return sample_ && sample_->SourceData() && sample_->SourceData()->NumChannels() > 1;
}

namespace {

bool HoldsFloats(const std::shared_ptr<const Blob>& block)
{
    // A missing or empty block has no values that could be misread, so its type does not matter.
    return !block || block->IsEmpty() || block->DataType() == Blob::TypeFloat;
}

std::shared_ptr<const Blob> FirstFloats(const std::shared_ptr<const Blob>& block, int32_t count)
{
    const auto values = block->GetSpan<float>();
    return std::make_shared<const Blob>(std::vector<float>(values.begin(), values.begin() + count));
}

} // namespace

void PcmFloatSampleData::Serialize(ProjectBuffer& buffer)
{
    // The base class goes first because it reads input_, which decides below whether sample blocks
    // follow in the buffer.
    SampleData::Serialize(buffer);
    buffer.Serialize(numChannels_);
    buffer.Serialize(loopPoint_);
    // The sampler reads as many frames from each channel as the data counts.
    if (buffer.IsReading() && numChannels_ != 1 && numChannels_ != 2)
        throw CorruptedDataError("float samples with neither one nor two channels");
    if (!input_)
        return;
    buffer.Serialize(dataLeft_);
    buffer.Serialize(dataRight_);
    if (buffer.IsReading())
        KeepChannelsReadable();
}

void PcmFloatSampleData::KeepChannelsReadable()
{
    if (!HoldsFloats(dataLeft_) || !HoldsFloats(dataRight_))
        throw CorruptedDataError("float samples held as another kind");
    if (numChannels_ != 2)
        return;
    const int32_t left = BlockSize(dataLeft_);
    const int32_t right = BlockSize(dataRight_);
    // With 1000 frames on the left and 900 on the right both end at 900. The longer channel has at
    // least one frame, so the block passed to FirstFloats is not null.
    if (left > right)
        dataLeft_ = FirstFloats(dataLeft_, right);
    else if (right > left)
        dataRight_ = FirstFloats(dataRight_, left);
}

ParameterSet& PcmFloatSampleData::InputParameters()
{
    static ParameterSet& set = SampleDataParameters::Build(SampleFormat::PcmFloat, true, [](ParameterSet& s) {
        SampleDataParameters::AddSampleRate(s, 48000.0f, 4000.0f, 48000.0f, false, nullptr);
    });
    return set;
}

ParameterSet& PcmFloatSampleData::OutputParameters()
{
    static ParameterSet& set = SampleDataParameters::Build(SampleFormat::PcmFloat, false, [](ParameterSet& s) {
        // One set serves all float targets, so each callback gets its object as an argument. This
        // cast is unchecked: the set may only be used with PcmFloatSampleData.
        SampleDataParameters::AddSampleRate(s, 48000.0f, 4000.0f, 48000.0f, true, [](SampleData& data, float rate) {
            static_cast<PcmFloatSampleData&>(data).SetSampleRate(rate);
        });
        using P = SampleDataParameters;
        auto& mono = s.Add(std::make_unique<ParameterInfo>(P::Mono.hash, P::MonoLabel.Value(), false));
        mono.SetLocalizedTooltip(P::MonoTooltip.Value());
        mono.SetGetter([](IParameterProvider* p) { return ParameterValue(dynamic_cast<PcmFloatSampleData&>(*p).Mono()); });
        mono.SetSetter([](IParameterProvider* p, ParameterValue v) { dynamic_cast<PcmFloatSampleData&>(*p).SetMono(v.Boolean()); });
        mono.SetEditable([](IParameterProvider* p) { return dynamic_cast<PcmFloatSampleData&>(*p).CanBeStereo(); });
    });
    return set;
}

} // namespace ostra
