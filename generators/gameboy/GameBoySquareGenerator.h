/*
 * Pairs a generator that holds one duty index with a parameter set that exposes it for editing.
 * Parameters() returns the same static set for all instances, and that set reaches the value
 * through Duty() and SetDuty(). For display, the index passes through ChipIndexFormatter, which
 * rounds it and asks DutyFormatter for the label.
 */
#pragma once
// The handheld's pulse channel.
#include <array>
#include <cstdint>

#include "generators/gameboy/GameBoyBaseParameters.h"
#include "generators/gameboy/GameBoyGeneratorBase.h"
#include "generators/nes/ChipIndexFormatter.h"
#include "platform/formatters/ScaledVolumeFormatter.h"

namespace ostra {

class GameBoySquareGeneratorParameters : public GameBoyBaseParameters {
public:
    class DutyFormatter : public ChipIndexFormatter {
    public:
        // Indexed by duty, so its length must stay equal to DutyCount: 0 gives "12.5%" and 3 gives
        // "75%".
        static constexpr std::array<const char*, 4> Percents{"12.5%", "25%", "50%", "75%"};

    protected:
        std::string Label(int32_t index, StringFormatMode mode) const override;
    };

    static constexpr HashName Duty{"Duty"};
    // The channel's 16 volume steps.
    static const ScaledVolumeFormatter VolumeFormatter;
    static const DutyFormatter DutyFormat;
    static inline LocalizedString DutyLabel, DutyTooltip;
    static const LocalizedTexts Texts;

    GameBoySquareGeneratorParameters();
};

class GameBoySquareGenerator : public GameBoyGeneratorBase {
public:
    static constexpr int32_t DutyCount = 4;

    // Does not call CreateDefaultEnvelope, unlike the constructor below.
    GameBoySquareGenerator() = default;
    GameBoySquareGenerator(ostra::Instrument* instrument, int32_t id);

    static GameBoySquareGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;

    int32_t Duty() const { return duty_; }
    // Stores the value as given; callers keep it within 0 to DutyCount - 1.
    void SetDuty(int32_t value) { duty_ = value; }

    // A stored duty outside the chip's four is brought into them.
    void SerializeParameterValues(ProjectBuffer& buffer) override;

private:
    // Keep equal to the default given to the Duty row.
    int32_t duty_ = 2;
};

} // namespace ostra
