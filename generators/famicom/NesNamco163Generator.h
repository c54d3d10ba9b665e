#pragma once
// A wave channel of the Namco 163. The chip plays its 1 to 8 channels in
// turn, so the channel count shapes the sound of every one of them.
#include <cstdint>
#include <memory>

#include "generators/famicom/Namco163WaveTableSet.h"
#include "generators/nes/NesBaseParameters.h"
#include "generators/nes/NesGeneratorBase.h"
#include "model/instruments/IWaveTableGenerator.h"

namespace ostra {

class NesNamco163GeneratorParameters : public NesBaseParameters {
public:
    static constexpr float DefaultBlipTrebleAtt = 0.178f;
    static constexpr HashName NumChannels{"NumChannels"};
    static inline LocalizedString NumChannelsLabel, NumChannelsTooltip;
    static const LocalizedTexts Texts;

    NesNamco163GeneratorParameters();
};

class NesNamco163Generator : public NesGeneratorBase, public IWaveTableGenerator {
public:
    static constexpr int32_t MinChannels = 1;
    static constexpr int32_t MaxChannels = 8;

    NesNamco163Generator() = default;
    NesNamco163Generator(ostra::Instrument* instrument, int32_t id);

    static NesNamco163GeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    ostra::WaveTableSet* WaveTableSet() const override { return waveTableSet_.get(); }

    int32_t NumChannels() const { return numChannels_; }
    // Clamps to 1..8.
    void SetNumChannels(int32_t value);

    // A damaged file's channel count is brought back into 1..8.
    void SerializeParameterValues(ProjectBuffer& buffer) override;
    // The controller's data, then the wave-table set.
    void Serialize(ProjectBuffer& buffer) override;

private:
    std::unique_ptr<Namco163WaveTableSet> waveTableSet_;
    int32_t numChannels_ = 1;
};

} // namespace ostra
