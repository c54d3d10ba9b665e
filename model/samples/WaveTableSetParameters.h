/*
 * Gathers the names, texts and flag bits from which a wave table set's parameter list is put
 * together. A kind combines its flags with operator| and passes them to the constructor along with
 * a set id and a default wave size, and HasFlag tests them one at a time. Names that exist once
 * per table come as two-element arrays, and the private adders that take an index work on one
 * table. Names and labels are static, so every instance shares them.
 */
#pragma once
// The parameter set of a wave-table-set kind: which values the parameter
// panel offers depends on the kind's flags.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/base/HashName.h"
#include "model/parameters/ParameterSet.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class WaveTableSet;

// Each value is a separate bit, so flags combine without loss; a new one must take the next free
// power of two, 32.
enum class WaveTableSetParametersFlags : int32_t {
    None = 0,
    AllowResize = 1,
    AllowSynth = 2,
    AllowMultipleWaves = 4,
    AllowLoopRelease = 8,
    AllowCustomBitDepth = 16,
};

constexpr WaveTableSetParametersFlags operator|(WaveTableSetParametersFlags a, WaveTableSetParametersFlags b)
{
    return WaveTableSetParametersFlags(int32_t(a) | int32_t(b));
}

// True when the two values share at least one bit. With AllowResize | AllowMultipleWaves = 5,
// testing AllowMultipleWaves gives 5 & 4 = 4, true, and AllowSynth gives 5 & 2 = 0, false. Testing
// None is false for any input, and testing a combination succeeds if just one of its bits is set.
constexpr bool HasFlag(WaveTableSetParametersFlags flags, WaveTableSetParametersFlags flag)
{
    return (int32_t(flags) & int32_t(flag)) != 0;
}

class WaveTableSetParameters : public ParameterSet {
public:
    static constexpr HashName WaveSize{"WaveSize"};
    static constexpr HashName WaveRate{"WaveRate"};
    static constexpr HashName SynthMode{"SynthMode"};
    static constexpr HashName WaveAdvanceRate{"WaveAdvanceRate"};
    static constexpr HashName BitDepth{"BitDepth"};
    // The element index is the table number, 0 or 1; a larger index would run past the array.
    static constexpr std::array<HashName, 2> WaveCount{HashName("WaveCountTable0"), HashName("WaveCountTable1")};
    static constexpr std::array<HashName, 2> Preset{HashName("PresetTable0"), HashName("PresetTable1")};
    static constexpr std::array<HashName, 2> Loop{HashName("LooTable0"), HashName("LooTable1")};
    static constexpr std::array<HashName, 2> Release{HashName("ReleaseTable0"), HashName("ReleaseTable1")};
    static constexpr std::array<HashName, 2> Sample{HashName("SampleTable0"), HashName("SampleTable1")};
    static constexpr std::array<HashName, 2> SamplePeriod{HashName("SamplePeriod0"), HashName("SamplePeriod1")};
    static constexpr std::array<HashName, 2> SampleOffset{HashName("SampleOffset0"), HashName("SampleOffset1")};
    static constexpr std::array<HashName, 2> SampleNormalize{HashName("SampleNormalize0"),
                                                             HashName("SampleNormalize1")};
    static constexpr std::array<int32_t, 5> BitDepths{4, 5, 6, 7, 8};

    static inline LocalizedString WaveSizeLabel, WaveSizeTooltip, WaveCountLabel, WaveCountTooltip,
        WaveAdvanceRateLabel, WaveAdvanceRateTooltip, SynthModeLabel, BitDepthLabel, BitDepthTooltip, PresetLabel,
        PresetTooltip, LoopLabel, LoopTooltip, ReleaseLabel, ReleaseTooltip, SampleLabel, SampleTooltip,
        SamplePeriodLabel, SamplePeriodTooltip, SampleOffsetLabel, SampleOffsetTooltip, SampleNormalizeLabel,
        SampleNormalizeTooltip, NoneLabel;
    static const LocalizedTexts Texts;

    WaveTableSetParameters(int32_t setId, int32_t defaultWaveSize, WaveTableSetParametersFlags flags);

    static std::vector<std::string> GetSourceSampleList(const WaveTableSet& set);
    void AddSynthModeParameter();

private:
    void AddWaveSize(int32_t defaultWaveSize);
    void AddWaveAdvanceRate();
    void AddBitDepth();
    void AddPreset(int t);
    void AddMultipleWaveParameters(int t);
    void AddSampleParameters(int t);
};

} // namespace ostra
