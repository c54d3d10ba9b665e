/*
 * Ties together the two data objects of a sound, the settings between them and the counters that
 * tell of changes. Callers change settings through the setters and then call
 * ConditionUpdateTargetData, which does nothing while the target is up to date. Sound should be
 * taken from PlaybackData, since the target may hold no samples. The sample owns both data objects
 * and refers to its project without owning it.
 */
#pragma once
// A piece of recorded sound of the project. It keeps the source data exactly
// as imported and the target data, the same sound converted into the format
// that its playing chip needs; every change of the conversion settings marks
// the target dirty, and the target is rebuilt from the source.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/base/Color.h"
#include "model/base/HashName.h"
#include "model/parameters/IParameterController.h"
#include "model/parameters/IParameterProvider.h"
#include "model/project/IProjectSerializable.h"
#include "model/samples/SampleData.h"

namespace ostra {

class PlatformFile;
class Project;

class Sample : public IParameterController, public IParameterProvider, public IProjectSerializable {
public:
    static constexpr float MaxImportTimeSeconds = 60.0f;
    // The range of the fine tuning, in semitones.
    static constexpr float MinFineTuning = -0.5f;
    // Half a semitone either way; both the setter and loading clamp to this range.
    static constexpr float MaxFineTuning = 0.5f;
    static constexpr int32_t MaxImportRate = 48000;
    static constexpr float RomSampleRate = 18518.52f;
    static constexpr std::array<const char*, 3> KnownSampleExtensions{"wav", "dmc", "rom"};

    Sample() = default;
    Sample(ostra::Project* project, int32_t id, std::string name, std::string sourceFilename, std::string sourceUri,
           std::unique_ptr<SampleData> sourceData);
    ~Sample() override;

    // Imports a .wav, .dmc or .rom file; nothing on failure. `changed` tells
    // that the sound was shortened or resampled on the way in.
    static Sample* CreateFromFile(ostra::Project& project, PlatformFile& file, bool& changed);
    static Sample* CreateFromWav(ostra::Project& project, PlatformFile& file, bool& changed);
    static Sample* CreateFromDmc(ostra::Project& project, PlatformFile& file);
    // Nothing while the ADPCM kinds are not registered.
    static Sample* CreateAdpcmAFromRom(ostra::Project& project, PlatformFile& file);
    static std::unique_ptr<SampleData> CreateSampleData(Sample* sample, HashName format);
    static ParameterSet& StaticParameters();

    int32_t Id() const override { return id_; }
    IParameterProvider* AsParameterProvider() override { return this; }
    Color ParameterColor() const override { return color_; }
    // All samples share one parameter set; the sample passed as provider tells whose values are
    // meant.
    ParameterSet& Parameters() const override { return StaticParameters(); }
    ostra::Project* Project() const { return project_; }
    const std::string& Name() const { return name_; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    int32_t IndexInProject() const;
    const std::string& SourceFilename() const { return sourceFilename_; }
    const std::string& SourceUri() const { return sourceUri_; }

    SampleData* SourceData() const { return sourceData_.get(); }
    SampleData* TargetData() const { return targetData_.get(); }
    SampleData* PlaybackData() const;
    // An empty name stands for a sample without a target.
    HashName TargetFormat() const { return targetData_ ? targetData_->FormatName() : HashName(); }

    int32_t TrimMin() const { return trimMin_; }
    int32_t TrimMax() const { return trimMax_; }
    int32_t LoopPoint() const { return loopPoint_; }
    // Trimming has no flag of its own: it is on when both limits are non-negative, so they have to
    // be set and cleared together.
    bool HasTrimEnabled() const { return trimMin_ >= 0 && trimMax_ >= 0; }
    bool HasLoopPoint() const { return loopPoint_ >= 0; }
    // The source version advances only through IncrementSourceVersion, which whoever edits the
    // source data has to call; the target version advances with each rebuild.
    int32_t SourceVersion() const { return sourceVersion_; }
    int32_t TargetVersion() const { return targetVersion_; }
    bool TargetDataDirty() const { return targetDataDirty_; }
    int64_t PlayerVersion() const { return playerVersion_; }

    float VolumeAdjust() const { return volumeAdjust_; }
    void SetVolumeAdjust(float volume);
    float FineTuning() const { return fineTuning_; }
    void SetFineTuning(float semitones);
    bool Normalize() const { return normalize_; }
    void SetNormalize(bool on);

    void SetTargetFormat(HashName format);
    // Needed after changing the target data directly, such as its rate or mono switch, because
    // those setters do not reach the sample's dirty flag.
    void MarkTargetDataDirty() { targetDataDirty_ = true; }
    void SetTrimEnabled(bool on);
    void SetTrimStartEnd(int32_t start, int32_t end);
    void SetLoopPoint(int32_t sample);
    void SetLoopPointEnabled(bool on);
    void Rename(const std::string& name);
    void IncrementPlayerVersion();
    void IncrementSourceVersion() { ++sourceVersion_; }
    // Rebuilds even when the target is not dirty, and does nothing while source or target is
    // missing.
    void UpdateTargetData();
    bool ConditionUpdateTargetData();

    bool NeedsVolumeAdjustment() const;
    bool NeedsFineTuningAdjustment() const;
    bool HasAnyAdjustments() const;
    static int32_t SnapToGranularity(int32_t value, int32_t granularity);

    std::string GetLocalizedDescription(bool detailed) const;
    void ValidateIntegrity() const {}
    std::string ToString() const { return name_; }

    void SerializeParameterValues(ProjectBuffer& buffer) override;
    void Serialize(ProjectBuffer& buffer) override;

private:
    static Sample* AddImported(ostra::Project& project, PlatformFile& file, std::unique_ptr<SampleData> source);
    // Both slots should be filled through this, or data created elsewhere would lack its link to
    // the sample.
    void AdoptData(std::unique_ptr<SampleData>& slot, std::unique_ptr<SampleData> data);

    int32_t id_ = -1;
    // Not owned, and null for a sample outside a project; then there is no index and no new player
    // version.
    ostra::Project* project_ = nullptr;
    std::string name_;
    Color color_;
    // Raised by the conversion setters and cleared only at the end of a completed rebuild.
    bool targetDataDirty_ = false;
    bool normalize_ = false;
    float fineTuning_ = 0.0f;
    // A linear factor, where 1 leaves the sound unchanged; normalizing applies it on top of a peak
    // of 1.
    float volumeAdjust_ = 1.0f;
    // Both limits are inclusive frame numbers of the source, and -1 means no trimming.
    int32_t trimMin_ = -1;
    int32_t trimMax_ = -1;
    // A source frame as well, not relative to the trim start; the rebuild converts it to target
    // frames.
    int32_t loopPoint_ = -1;
    int64_t playerVersion_ = 0;
    std::string sourceFilename_;
    std::string sourceUri_;
    int32_t sourceVersion_ = 1;
    int32_t targetVersion_ = 1;
    // The source is declared before the target, so it is destroyed after the target that may stand
    // for it.
    std::unique_ptr<SampleData> sourceData_;
    std::unique_ptr<SampleData> targetData_;
};

} // namespace ostra
