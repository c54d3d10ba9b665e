#pragma once
// What every voice of the NES sound chips has: band-limiting settings. The
// 2A03 kinds and the Famicom expansion kinds derive from it.
#include <cstdint>

#include "model/instruments/BlipBufferSettings.h"
#include "model/instruments/Generator.h"
#include "model/instruments/IBlipBufferGenerator.h"

namespace ostra {

class NesGeneratorBase : public Generator, public IBlipBufferGenerator {
public:
    static constexpr float DefaultBlipTrebleAtt = 0.56f;
    static constexpr float DefaultBlipTrebleFreq = 14000.0f;
    static constexpr float DefaultBlipBassFreq = 16.0f;

    ostra::BlipBufferSettings& BlipBufferSettings() override { return blipSettings_; }
    const ostra::BlipBufferSettings& BlipBufferSettings() const { return blipSettings_; }

    void SerializeParameterValues(ProjectBuffer& buffer) override;

protected:
    NesGeneratorBase();
    // Kinds whose chip rolls off the treble differently pass their own
    // attenuation; a loaded generator reads its settings from the file.
    NesGeneratorBase(ostra::Instrument* instrument, int32_t id, float trebleAtt);

    // An ADSR envelope on the "Envelope" parameter, for kinds that have one.
    // Called by a kind's constructor, once its parameter set is its own.
    void CreateDefaultEnvelope();

private:
    ostra::BlipBufferSettings blipSettings_;
};

} // namespace ostra
