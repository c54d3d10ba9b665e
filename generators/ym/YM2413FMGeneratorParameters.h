#pragma once
// The parameter table of the OPLL voice, shared by the YM2413 and VRC7
// kinds; the VRC7 switch selects that chip's patch names and its softer
// treble default.
#include <array>
#include <cstdint>
#include <string>

#include "generators/ym/YMFMGeneratorParameters.h"
#include "platform/formatters/ScaledVolumeFormatter.h"

namespace ostra {

class YM2413FMGeneratorParameters : public YMFMGeneratorParameters {
public:
    static constexpr float DefaultTrebleAtt = 0.56f;
    static constexpr float DefaultVrc7TrebleAtt = 0.178f;

    // The custom instrument, the fifteen melodic patches, then the three
    // rhythm sounds the list also names.
    static inline std::array<LocalizedString, 19> LocalizedInstrumentNames;
    static inline std::array<LocalizedString, 16> LocalizedInstrumentNamesVrc7;
    static const LocalizedTexts Texts;
    static const ScaledVolumeFormatter VolumeStepsFormatter;

    YM2413FMGeneratorParameters(int32_t setId, bool vrc7);

    bool Vrc7() const { return vrc7_; }

private:
    void AddOperatorParameters(int32_t op);
    void AddInstrumentParameter(const std::string& tab, int32_t column);

    bool vrc7_;
};

} // namespace ostra
