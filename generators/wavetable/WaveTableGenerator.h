/*
 * Joins the generator base with two interfaces, one giving access to the wave set and one to the
 * band-limiting settings. The generator owns both, and callers only borrow them. The parameter
 * table is a single object shared by the generators of this kind, so it holds no values of any one
 * of them.
 */
#pragma once
// Plays a user-drawn set of single-cycle waves of free size, count and bit
// depth.
#include <cstdint>
#include <memory>

#include "model/instruments/BlipBufferSettings.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/samples/GenericWaveTableSet.h"
#include "model/instruments/IBlipBufferGenerator.h"
#include "model/instruments/IWaveTableGenerator.h"

namespace ostra {

class WaveTableGeneratorParameters : public GeneratorParameters {
public:
    WaveTableGeneratorParameters();
};

class WaveTableGenerator : public Generator, public IWaveTableGenerator, public IBlipBufferGenerator {
public:
    // Leaves the wave set null, so WaveTableSet() returns null until Serialize has read one.
    WaveTableGenerator() = default;
    WaveTableGenerator(ostra::Instrument* instrument, int32_t id);

    static WaveTableGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;

    float Pan() const override { return pan_; }
    // Clamps to -1..1.
    void SetPan(float value) override;
    ostra::WaveTableSet* WaveTableSet() const override { return waveTableSet_.get(); }
    ostra::BlipBufferSettings& BlipBufferSettings() override { return blipSettings_; }
    const ostra::BlipBufferSettings& BlipBufferSettings() const { return blipSettings_; }

    void SerializeParameterValues(ProjectBuffer& buffer) override;
    void Serialize(ProjectBuffer& buffer) override;

private:
    // The prefix is needed: inside the class the plain name means the accessor, not the type.
    ostra::BlipBufferSettings blipSettings_;
    std::unique_ptr<GenericWaveTableSet> waveTableSet_;
    float pan_ = 0.0f;
};

} // namespace ostra
