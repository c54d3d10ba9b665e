/*
 * Pairs the noise channel's parameter set with the generator whose values it edits. The generator
 * returns the one static set from Parameters(), and the set's rows reach back through the public
 * getters and setters. Only the values are held per generator; names, texts and formatters are
 * shared.
 */
#pragma once
// The handheld's noise channel: a long (white) or a short (metallic) shift
// register sequence, an octave lower for each step of its offset.
#include <cstdint>

#include "generators/gameboy/GameBoyBaseParameters.h"
#include "generators/gameboy/GameBoyGeneratorBase.h"
#include "generators/nes/ChipIndexFormatter.h"
#include "platform/formatters/ScaledVolumeFormatter.h"

namespace ostra {

class GameBoyNoiseGeneratorParameters : public GameBoyBaseParameters {
public:
    // Turns the width row's 0 or 1 into a mode name, overriding only the label lookup of its base.
    class NoiseModeFormatter : public ChipIndexFormatter {
    protected:
        std::string Label(int32_t index, StringFormatMode mode) const override;
    };

    static constexpr HashName Width{"Width"};
    static constexpr HashName OctaveOffset{"OctaveOffset"};
    static const ScaledVolumeFormatter VolumeFormatter;
    static const NoiseModeFormatter NoiseModeFormat;
    static inline LocalizedString WidthLabel, WidthTooltip, OctaveOffsetLabel, OctaveOffsetTooltip, MetallicLabel,
        MetallicShortLabel, WhiteNoiseLabel, WhiteNoiseShortLabel;
    static const LocalizedTexts Texts;

    GameBoyNoiseGeneratorParameters();
};

class GameBoyNoiseGenerator : public GameBoyGeneratorBase {
public:
    // Starts with the initial values and no default envelope, unlike the constructor below.
    GameBoyNoiseGenerator() = default;
    GameBoyNoiseGenerator(ostra::Instrument* instrument, int32_t id);

    static GameBoyNoiseGeneratorParameters& StaticParameters();
    // Returns the shared set by mutable reference, so changing it affects every noise generator.
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;

    // The short (metallic) sequence.
    bool NarrowWidth() const { return narrow_; }
    void SetNarrowWidth(bool value) { narrow_ = value; }
    int32_t OctaveOffset() const { return octaveOffset_; }
    // Stored as given; the row declares the range 0 to 2.
    void SetOctaveOffset(int32_t value) { octaveOffset_ = value; }

    void SerializeParameterValues(ProjectBuffer& buffer) override;

private:
    // False is the white sequence, matching the width row's default of 0.
    bool narrow_ = false;
    int32_t octaveOffset_ = 0;
};

} // namespace ostra
