/*
 * Holds the pan and band-limiting state of a handheld channel, stores it, and creates the starting
 * envelope. A kind derives from this class, supplies its own parameter set and appends its own
 * values when serializing.
 */
#include "generators/gameboy/GameBoyGeneratorBase.h"

#include <algorithm>

#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

namespace {

BlipBufferSettings HandheldBlipSettings()
{
    return BlipBufferSettings(true, BlipBufferSettings::DefaultTrebleAtt, BlipBufferSettings::DefaultTrebleFreq,
                              BlipBufferSettings::DefaultBassFreq);
}

} // namespace

// Leaves the generator without a default envelope; the constructors of the kinds that take an
// instrument create it.
GameBoyGeneratorBase::GameBoyGeneratorBase() : blipSettings_(HandheldBlipSettings()) {}

GameBoyGeneratorBase::GameBoyGeneratorBase(ostra::Instrument* instrument, int32_t id)
    : Generator(instrument, id), blipSettings_(HandheldBlipSettings())
{
}

void GameBoyGeneratorBase::SetGameBoyHardPan(int32_t value)
{
    // A value of 5 becomes 1, and -3 becomes -1.
    pan_ = std::clamp(value, -1, 1);
}

void GameBoyGeneratorBase::CreateDefaultEnvelope()
{
    // Parameters() is virtual and would not reach the kind's override from this class's
    // constructor. The result is dereferenced directly, so the kind's set must contain the
    // Envelope row.
    const ParameterInfo* envelope = Parameters().Find(GeneratorParameters::Envelope);
    CreateEnvelope(EnvelopeType::Adsr, *envelope, false);
}

void GameBoyGeneratorBase::SerializeParameterValues(ProjectBuffer& buffer)
{
    // Base values come first, then the shared handheld ones; a kind's own follow after this call,
    // and that order is the stored layout.
    Generator::SerializeParameterValues(buffer);
    buffer.Serialize(pan_);
    blipSettings_.Serialize(buffer);
}

} // namespace ostra
