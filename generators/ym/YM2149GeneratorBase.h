#pragma once
// One channel of a YM2149 SSG: a square tone, the chip's noise, the mixer
// between them and the hardware volume envelope, whose period follows the
// played note or is set as a raw register value.
#include <cstdint>

#include "generators/ym/YM2149GeneratorParameters.h"
#include "model/instruments/BlipBufferSettings.h"
#include "model/instruments/Generator.h"
#include "model/instruments/IBlipBufferGenerator.h"

namespace ostra {

class YM2149GeneratorBase : public Generator, public IBlipBufferGenerator {
public:
    static constexpr int32_t MaxEnvelopeShape = 8;
    static constexpr int32_t MaxMixer = 3;
    static constexpr int32_t MaxNoiseFrequency = 31;
    static constexpr int32_t MaxEnvelopeOctave = 8;
    static constexpr int32_t MaxEnvelopeManualFrequency = 65535;

    static YM2149GeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }

    // 0 is off, 1..8 the chip's shapes. Clamps to 0..8.
    int32_t EnvelopeShape() const { return envShape_; }
    void SetEnvelopeShape(int32_t value);
    // Clamps to 0..3.
    int32_t Mixer() const { return mixer_; }
    void SetMixer(int32_t value);
    // Clamps to 0..31.
    int32_t NoiseFrequency() const { return noiseFreq_; }
    void SetNoiseFrequency(int32_t value);
    bool EnvelopeAutoFrequency() const { return envAutoFreq_; }
    void SetEnvelopeAutoFrequency(bool value) { envAutoFreq_ = value; }
    // Octaves between the note and the envelope period. Clamps to -8..8.
    int32_t EnvelopeAutoOctave() const { return envAutoOctave_; }
    void SetEnvelopeAutoOctave(int32_t value);
    // The raw period register. Clamps to 0..65535.
    int32_t EnvelopeManualFrequency() const { return envManualFrequency_; }
    void SetEnvelopeManualFrequency(int32_t value);

    ostra::BlipBufferSettings& BlipBufferSettings() override { return blipSettings_; }
    const ostra::BlipBufferSettings& BlipBufferSettings() const { return blipSettings_; }
    virtual ostra::BlipBufferSettings CreateBlipBufferSettings() const;

    // Loaded values are stored as saved, except that a damaged file's
    // registers are brought back into their ranges: the shape and mixer
    // index lists and formatter tables.
    void SerializeParameterValues(ProjectBuffer& buffer) override;

protected:
    // The kinds take their band-limiting settings from
    // CreateBlipBufferSettings in their own constructors.
    YM2149GeneratorBase() = default;
    // A generator the user adds also gets an ADSR volume envelope.
    YM2149GeneratorBase(ostra::Instrument* instrument, int32_t id);

    ostra::BlipBufferSettings blipSettings_;

private:
    void ClampLoadedRegisters();

    int32_t envShape_ = 0;
    int32_t mixer_ = 2;
    int32_t noiseFreq_ = 0;
    bool envAutoFreq_ = true;
    int32_t envAutoOctave_ = 0;
    int32_t envManualFrequency_ = 0;
};

} // namespace ostra
