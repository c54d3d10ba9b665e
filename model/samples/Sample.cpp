/*
 * Converts an imported sound into its target format and keeps the settings that steer the
 * conversion. Setters that affect the result raise targetDataDirty_, and UpdateTargetData later
 * rebuilds the target from copies of the source samples: channels, trim, volume, resampling, then
 * loop point. Without adjustments, a target that accepts the source unchanged passes it through,
 * and PlaybackData picks whichever of the two holds the samples. Trim limits and loop point count
 * frames of the untrimmed source, with -1 for off. Loading creates both data objects by format
 * name, reads the settings and rebuilds at once.
 */
#include "model/samples/Sample.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/base/CorruptedDataError.h"
#include "model/base/Palette.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/SampleFormat.h"
#include "model/samples/SampleParameters.h"
#include "platform/audio/WaveUtils.h"
#include "platform/text/Rounding.h"

namespace ostra {

namespace {

// Smaller deviations of volume or tuning count as none, so a volume of 1.00005 does not prevent
// pass-through.
constexpr float AdjustmentEpsilon = 0.0001f;
// Far beyond any real conversion (a minute at the highest chip rate, tuned
// down): only damaged settings from a file ask for more.
constexpr int32_t MaxConvertedFrames = 1 << 24;

// Sound is recorded and played between these rates; a rate outside them
// comes from a damaged file, and converting by it would make millions of
// frames from a few bytes (or, at denormal, infinite or NaN rates, a step the
// resampler cannot walk).
constexpr float MinConversionRate = 1.0f;
constexpr float MaxConversionRate = 192000.0f;

// The resampler steps through the source in float, so the rates are checked
// as the floats it divides.
bool CanResample(float sourceRate, float destRate)
{
    // A NaN rate fails the comparison and so counts as unusable.
    const auto usable = [](float rate) { return rate >= MinConversionRate && rate <= MaxConversionRate; };
    return usable(sourceRate) && usable(destRate);
}

float ClampFineTuning(float semitones)
{
    // std::clamp would hand a NaN back unchanged, and it would then spread into the pitch and the
    // target length.
    if (std::isnan(semitones))
        return 0.0f;
    return std::clamp(semitones, Sample::MinFineTuning, Sample::MaxFineTuning);
}


// Cuts to `length`, or extends by repeating the last sample.
void FitLength(std::vector<float>& samples, int32_t length)
{
    // Holding the last value avoids a jump at the end of the sound; an empty channel is filled
    // with silence.
    const float last = samples.empty() ? 0.0f : samples.back();
    samples.resize(size_t(std::max(0, length)), last);
}

std::vector<float> Resampled(const std::vector<float>& source, double sourceRate, int32_t length, double destRate)
{
    // An empty source still gives the requested length, as silence, so that both channels keep the
    // same number of frames.
    std::vector<float> dest(size_t(std::max(0, length)), 0.0f);
    if (!source.empty())
        WaveUtils::ResampleLinear(source, float(sourceRate), dest, float(destRate));
    return dest;
}

std::vector<float> Trimmed(const std::vector<float>& samples, int32_t first, int32_t last)
{
    const int32_t size = int32_t(samples.size());
    first = std::clamp(first, 0, size);
    // The last index is inclusive: 100 to 299 keeps 200 frames. Both limits are clamped to the
    // size and last never falls before first, so a range outside the sound gives an empty result.
    last = std::clamp(last + 1, first, size);
    return {samples.begin() + first, samples.begin() + last};
}

float PeakOf(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

} // namespace

Sample::Sample(ostra::Project* project, int32_t id, std::string name, std::string sourceFilename,
               std::string sourceUri, std::unique_ptr<SampleData> sourceData)
    : id_(id), project_(project), name_(std::move(name)), color_(Palette::GetRandomColor()),
      sourceFilename_(std::move(sourceFilename)), sourceUri_(std::move(sourceUri))
{
    // The source is adopted first because the target takes its format and settings from it. It
    // must not be null, since it is used without a check.
    AdoptData(sourceData_, std::move(sourceData));
    targetData_ = CreateSampleData(this, sourceData_->FormatName());
    if (targetData_)
        targetData_->InitializeForSource(*sourceData_, loopPoint_);
    UpdateTargetData();
}

Sample::~Sample() = default;

ParameterSet& Sample::StaticParameters()
{
    static SampleParameters parameters;
    return parameters;
}

// Ownership moves into the slot, and the data is linked back to this sample, through which a
// pass-through target finds its source.
void Sample::AdoptData(std::unique_ptr<SampleData>& slot, std::unique_ptr<SampleData> data)
{
    slot = std::move(data);
    if (slot)
        slot->SetOwningSample(this);
}

std::unique_ptr<SampleData> Sample::CreateSampleData(Sample* sample, HashName format)
{
    // Gives null for a format that is not registered; callers have to check.
    const SampleFormatType& type = SampleFormat::GetTypeForName(format);
    if (!type)
        return nullptr;
    auto data = type.create();
    data->SetOwningSample(sample);
    return data;
}

int32_t Sample::IndexInProject() const
{
    if (!project_)
        return -1;
    const auto& samples = project_->Samples();
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i].get() == this)
            return int32_t(i);
    return -1;
}

SampleData* Sample::PlaybackData() const
{
    // A pass-through target has no samples of its own, so the source is played in its place.
    if (!targetData_ || targetData_->IsPassThrough())
        return sourceData_.get();
    return targetData_.get();
}

void Sample::SetVolumeAdjust(float volume)
{
    volumeAdjust_ = volume;
    targetDataDirty_ = true;
}

void Sample::SetFineTuning(float semitones)
{
    fineTuning_ = ClampFineTuning(semitones);
    targetDataDirty_ = true;
}

void Sample::SetNormalize(bool on)
{
    normalize_ = on;
    targetDataDirty_ = true;
}

void Sample::SetTargetFormat(HashName format)
{
    if (targetData_ && targetData_->FormatName() == format)
        return;
    // The replacement is created before the old target is given up, so an unregistered format
    // leaves the sample as it was.
    auto data = CreateSampleData(this, format);
    if (!data)
        return;
    if (sourceData_)
        data->InitializeForSource(*sourceData_, loopPoint_);
    targetData_ = std::move(data);
    // The loop point is lost for good here; returning to a format that supports loops does not
    // restore it.
    if (!targetData_->SupportsLoopPoint())
        loopPoint_ = -1;
    targetDataDirty_ = true;
}

void Sample::SetTrimEnabled(bool on)
{
    if (on) {
        // A range that is already set is kept; otherwise trimming starts with the whole sound, 0
        // to 999 for 1000 frames.
        if (trimMin_ < 0 || trimMax_ < 0) {
            trimMin_ = 0;
            trimMax_ = sourceData_ ? sourceData_->NumSamples() - 1 : 0;
        }
        // Setting the loop point to its own value clamps it into the trim range.
        if (loopPoint_ >= 0)
            SetLoopPoint(loopPoint_);
    } else {
        trimMin_ = -1;
        trimMax_ = -1;
    }
    targetDataDirty_ = true;
}

void Sample::SetTrimStartEnd(int32_t start, int32_t end)
{
    const int32_t n = sourceData_ ? sourceData_->NumSamples() : 0;
    // Without a frame the upper limit below would be -1, under the lower limit of 0, which
    // std::clamp does not allow.
    if (n < 1)
        throw std::out_of_range("trimming a sample without data");
    trimMin_ = std::clamp(start, 0, n - 1);
    // The end is clamped against the new start, so the range keeps at least one frame: for 1000
    // frames, 1200 and 50 become 999 and 999. Both limits end up non-negative, so this call also
    // turns trimming on.
    trimMax_ = std::clamp(end, trimMin_, n - 1);
    if (loopPoint_ >= 0)
        loopPoint_ = std::clamp(loopPoint_, trimMin_, trimMax_);
    targetDataDirty_ = true;
}

void Sample::SetLoopPoint(int32_t sample)
{
    if (HasTrimEnabled())
        sample = std::clamp(sample, trimMin_, std::max(trimMin_, trimMax_));
    loopPoint_ = sample;
    targetDataDirty_ = true;
}

void Sample::SetLoopPointEnabled(bool on)
{
    const SampleData* playback = PlaybackData();
    if (on && playback && playback->SupportsLoopPoint()) {
        // The loop starts in the middle of what is heard: frame 200 for a trim of 100 to 300, or
        // frame 500 of 1000 untrimmed frames.
        if (HasTrimEnabled() && trimMax_ >= trimMin_)
            loopPoint_ = (trimMin_ + trimMax_) / 2;
        else
            loopPoint_ = (sourceData_ ? sourceData_->NumSamples() : 0) / 2;
    } else {
        loopPoint_ = -1;
    }
    targetDataDirty_ = true;
}

void Sample::Rename(const std::string& name)
{
    // An empty, unchanged or already taken name is ignored without notice, so callers that need to
    // know must compare Name afterwards.
    if (name.empty() || name == name_)
        return;
    if (project_ && project_->FindSample(name))
        return;
    name_ = name;
}

void Sample::IncrementPlayerVersion()
{
    if (project_)
        playerVersion_ = project_->GetNextPlayerVersion();
}

bool Sample::NeedsVolumeAdjustment() const
{
    return std::abs(volumeAdjust_ - 1.0f) >= AdjustmentEpsilon || normalize_;
}

bool Sample::NeedsFineTuningAdjustment() const
{
    return std::abs(fineTuning_) >= AdjustmentEpsilon;
}

bool Sample::HasAnyAdjustments() const
{
    // The loop point is not counted as an adjustment because InitializeForSource passes it on to a
    // pass-through target.
    return NeedsVolumeAdjustment() || NeedsFineTuningAdjustment() || HasTrimEnabled();
}

int32_t Sample::SnapToGranularity(int32_t value, int32_t granularity)
{
    if (granularity <= 1)
        return value;
    // Halfway values go to the upper multiple.
    const double multiples = std::floor((double(value) + double(granularity) / 2.0) / double(granularity));
    return text::RoundToInt32(multiples * double(granularity));
}

bool Sample::ConditionUpdateTargetData()
{
    // Returns true when the target was marked dirty and an update was run, so callers can skip
    // work that depends on new target data.
    if (!targetDataDirty_)
        return false;
    UpdateTargetData();
    return true;
}

void Sample::UpdateTargetData()
{
    if (!sourceData_ || !targetData_)
        return;
    SampleData& source = *sourceData_;
    SampleData& target = *targetData_;
    // The target drops its own samples and shares the source's. The version still advances, since
    // what is played may have changed.
    if (!HasAnyAdjustments() && target.CanPassThrough(source)) {
        target.InitializeForSource(source, loopPoint_);
        ++targetVersion_;
        targetDataDirty_ = false;
        return;
    }

    std::vector<float> left;
    std::optional<std::vector<float>> right;
    // Channel -1 asks for the mix of both channels. A stereo target with a mono source leaves
    // right unset, which reaches SetFromPcmData as null.
    if (target.NumChannels() == 1) {
        left = source.GetPcmData(-1).value_or(std::vector<float>{});
    } else {
        left = source.GetPcmData(0).value_or(std::vector<float>{});
        if (source.NumChannels() == 2)
            right = source.GetPcmData(1).value_or(std::vector<float>{});
    }

    float startTime = 0.0f;
    // Trimming comes before the volume step so that normalizing measures only the peak of the part
    // that is kept. A start at frame 4410 of a 44100 Hz source gives a start time of 0.1 seconds.
    if (HasTrimEnabled()) {
        left = Trimmed(left, trimMin_, trimMax_);
        if (right)
            *right = Trimmed(*right, trimMin_, trimMax_);
        startTime = source.SampleRate() > 0 ? float(trimMin_) / source.SampleRate() : 0.0f;
    }

    if (NeedsVolumeAdjustment()) {
        float gain = volumeAdjust_;
        // One peak is taken over both channels, which keeps their balance. A peak of 0.5 at volume
        // 1 gives a gain of 2; near silence is not divided, as the gain would become huge or
        // infinite.
        if (normalize_) {
            const float peak = std::max(PeakOf(left), right ? PeakOf(*right) : 0.0f);
            if (peak > 0.001f)
                gain /= peak;
        }
        left = WaveUtils::AdjustVolumeCopy(left, gain);
        if (right)
            *right = WaveUtils::AdjustVolumeCopy(*right, gain);
    }

    // Half a semitone up gives a pitch factor of about 1.029. Dividing the target rate by it
    // yields fewer frames, which sound higher when played at the unchanged target rate.
    const double pitch = std::pow(2.0, double(fineTuning_) / 12.0);
    const double sourceRate = source.SampleRate();
    const double targetRate = target.SampleRate();
    const bool canResample = CanResample(float(sourceRate), float(targetRate / pitch));
    const double ratio = canResample ? targetRate / sourceRate / pitch : 1.0;
    const int32_t granularity = target.SampleGranularity();

    // Rates that no import or edit can produce (a damaged file) keep the
    // length rather than resample.
    if (!canResample || (std::abs(targetRate - sourceRate) < 0.0001 && std::abs(fineTuning_) < 0.0001f)) {
        if (granularity > 1) {
            const int32_t length = SnapToGranularity(int32_t(left.size()), granularity);
            FitLength(left, length);
            if (right)
                FitLength(*right, length);
        }
    } else {
        // 1000 frames from 44100 to 22050 Hz have a ratio of 0.5 and become 500, which a
        // granularity of 16 snaps to 496. The clamp bounds the allocation before it is made.
        const int32_t wanted = std::clamp(text::RoundToInt32(double(left.size()) * ratio), 1, MaxConvertedFrames);
        const int32_t length = SnapToGranularity(wanted, granularity);
        left = Resampled(left, sourceRate, length, targetRate / pitch);
        if (right)
            *right = Resampled(*right, sourceRate, length, targetRate / pitch);
    }

    int32_t targetLoop = -1;
    if (loopPoint_ >= 0) {
        // The loop point counts from the start of the source, so the trimmed part is subtracted
        // before scaling: loop 300 with trim start 100 and ratio 0.5 gives 100, or 96 at a
        // granularity of 16.
        const int32_t trimStart = HasTrimEnabled() ? trimMin_ : 0;
        targetLoop = SnapToGranularity(text::RoundToInt32(double(loopPoint_ - trimStart) * ratio), granularity);
    }

    target.SetFromPcmData(left, right ? &*right : nullptr, startTime, targetLoop);
    ++targetVersion_;
    targetDataDirty_ = false;
}

std::string Sample::GetLocalizedDescription(bool detailed) const
{
    if (!sourceData_)
        return {};
    const std::string source = sourceData_->GetLocalizedDescription(detailed);
    if (!targetData_ || targetData_->IsPassThrough())
        return source;
    return source + " \xE2\x86\x92 " + targetData_->GetLocalizedDescription(detailed);
}

void Sample::SerializeParameterValues(ProjectBuffer& buffer)
{
    // The format names precede the data because reading must create objects of the right classes
    // before they can read themselves.
    HashName sourceFormat = sourceData_ ? sourceData_->FormatName() : HashName();
    HashName targetFormat = TargetFormat();
    buffer.Serialize(sourceFormat);
    buffer.Serialize(targetFormat);
    if (buffer.IsReading()) {
        // A format whose kind is not linked in cannot be loaded either.
        AdoptData(sourceData_, CreateSampleData(this, sourceFormat));
        AdoptData(targetData_, CreateSampleData(this, targetFormat));
        if (!sourceData_ || !targetData_)
            throw CorruptedDataError("sample format without a class");
    }
    sourceData_->Serialize(buffer);
    targetData_->Serialize(buffer);
    // Name and color do not affect the sound and stay out of the hash.
    if (!buffer.IsForHash()) {
        buffer.Serialize(name_);
        buffer.Serialize(color_);
        // Colors from a project file are matched to the palette; undo and redo restore them
        // exactly.
        if (buffer.IsReading() && !buffer.IsForUndoRedo())
            color_ = Palette::GetClosestMatchingColor(color_);
    }
    buffer.Serialize(fineTuning_);
    if (buffer.IsReading())
        fineTuning_ = ClampFineTuning(fineTuning_);
    buffer.Serialize(volumeAdjust_);
    buffer.Serialize(trimMin_);
    buffer.Serialize(trimMax_);
    buffer.Serialize(loopPoint_);
    if (buffer.Version() >= 19)
        buffer.Serialize(normalize_);
    else if (buffer.IsReading())
        normalize_ = false;
    // The rebuild has to wait until all settings are read, and it is needed because a float target
    // does not store its samples.
    if (buffer.IsReading())
        UpdateTargetData();
}

void Sample::Serialize(ProjectBuffer& buffer)
{
    if (buffer.IsReading())
        project_ = buffer.Project();
    buffer.Serialize(id_, true);
    if (!buffer.IsForHash()) {
        buffer.Serialize(sourceFilename_);
        buffer.Serialize(sourceUri_);
    }
    SerializeParameterValues(buffer);
}

} // namespace ostra
