#pragma once
// What every basic oscillator has: a polarity switch, its own pan and its
// band-limiting settings. The kinds add their wave's own values.
#include <cstdint>

#include "model/instruments/BlipBufferSettings.h"
#include "model/instruments/Generator.h"
#include "model/instruments/IBlipBufferGenerator.h"

namespace ostra {

class OscillatorBase : public Generator, public IBlipBufferGenerator {
public:
    bool Inverted() const { return inverted_; }
    void SetInverted(bool value) { inverted_ = value; }
    float Pan() const override { return pan_; }
    // Clamps to -1..1.
    void SetPan(float value) override;
    ostra::BlipBufferSettings& BlipBufferSettings() override { return blipSettings_; }
    const ostra::BlipBufferSettings& BlipBufferSettings() const { return blipSettings_; }

    void SerializeParameterValues(ProjectBuffer& buffer) override;

protected:
    OscillatorBase() = default;
    OscillatorBase(ostra::Instrument* instrument, int32_t id) : Generator(instrument, id) {}

    // What only a generator the user adds gets: an ADSR envelope on the
    // "Envelope" parameter. Kinds call it once their parameter set is theirs.
    void CreateDefaultEnvelope();
    // Stores a step count clamped to 0..16; a change stamps the owning
    // instrument, whose players rebuild the stepped wave.
    void StoreSteps(int32_t& steps, int32_t value);

private:
    ostra::BlipBufferSettings blipSettings_;
    float pan_ = 0.0f;
    bool inverted_ = false;
};

} // namespace ostra
