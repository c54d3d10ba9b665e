/*
 * Keeps the register values of an SSG channel in range, whether they come from a setter or from a
 * stored project. Serialization moves the raw fields and, after reading, passes them through the
 * same setters, so each limit is applied in one place.
 */
#include "generators/ym/YM2149GeneratorBase.h"

#include <algorithm>

#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

YM2149GeneratorBase::YM2149GeneratorBase(ostra::Instrument* instrument, int32_t id) : Generator(instrument, id)
{
    // During this constructor Parameters() resolves to this class's version, so the envelope entry
    // is taken from the table shared by the kinds.
    CreateEnvelope(EnvelopeType::Adsr, *Parameters().Find(GeneratorParameters::Envelope), false);
}

YM2149GeneratorParameters& YM2149GeneratorBase::StaticParameters()
{
    static YM2149GeneratorParameters parameters;
    return parameters;
}

void YM2149GeneratorBase::SetEnvelopeShape(int32_t value)
{
    envShape_ = std::clamp(value, 0, MaxEnvelopeShape);
}

void YM2149GeneratorBase::SetMixer(int32_t value)
{
    mixer_ = std::clamp(value, 0, MaxMixer);
}

void YM2149GeneratorBase::SetNoiseFrequency(int32_t value)
{
    noiseFreq_ = std::clamp(value, 0, MaxNoiseFrequency);
}

void YM2149GeneratorBase::SetEnvelopeAutoOctave(int32_t value)
{
    envAutoOctave_ = std::clamp(value, -MaxEnvelopeOctave, MaxEnvelopeOctave);
}

void YM2149GeneratorBase::SetEnvelopeManualFrequency(int32_t value)
{
    envManualFrequency_ = std::clamp(value, 0, MaxEnvelopeManualFrequency);
}

ostra::BlipBufferSettings YM2149GeneratorBase::CreateBlipBufferSettings() const
{
    // The table's constructor passes the same 0.56, 14000 and 16 to
    // AddPitchOutputAndNoteParameters; change both together.
    return ostra::BlipBufferSettings(true, 0.56f, 14000.0f, 16.0f);
}

void YM2149GeneratorBase::ClampLoadedRegisters()
{
    // A stored shape of 200 becomes 8 here, the last valid index. A new register field needs its
    // own line in this method.
    SetEnvelopeShape(envShape_);
    SetMixer(mixer_);
    SetNoiseFrequency(noiseFreq_);
    SetEnvelopeAutoOctave(envAutoOctave_);
    SetEnvelopeManualFrequency(envManualFrequency_);
}

void YM2149GeneratorBase::SerializeParameterValues(ProjectBuffer& buffer)
{
    Generator::SerializeParameterValues(buffer);
    buffer.Serialize(envShape_);
    buffer.Serialize(mixer_);
    buffer.Serialize(noiseFreq_);
    buffer.Serialize(envAutoFreq_);
    buffer.Serialize(envAutoOctave_);
    buffer.Serialize(envManualFrequency_);
    blipSettings_.Serialize(buffer);
    if (buffer.IsReading())
        ClampLoadedRegisters();
}

} // namespace ostra
