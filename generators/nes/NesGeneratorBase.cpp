/*
 * Sets up the band-limiting settings and stores them after the base generator's values. It also
 * offers the default envelope as a separate step for derived constructors.
 */
#include "generators/nes/NesGeneratorBase.h"

#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

NesGeneratorBase::NesGeneratorBase()
    : blipSettings_(true, DefaultBlipTrebleAtt, DefaultBlipTrebleFreq, DefaultBlipBassFreq)
{
}

NesGeneratorBase::NesGeneratorBase(ostra::Instrument* instrument, int32_t id, float trebleAtt)
    : Generator(instrument, id), blipSettings_(true, trebleAtt, DefaultBlipTrebleFreq, DefaultBlipBassFreq)
{
}

void NesGeneratorBase::CreateDefaultEnvelope()
{
    // Parameters() is virtual and resolves to the class whose constructor is running, so the base
    // constructor could not make this call. The result is dereferenced without a test: the kind's
    // set must contain the Envelope row.
    const ParameterInfo* envelope = Parameters().Find(GeneratorParameters::Envelope);
    CreateEnvelope(EnvelopeType::Adsr, *envelope, false);
}

void NesGeneratorBase::SerializeParameterValues(ProjectBuffer& buffer)
{
    Generator::SerializeParameterValues(buffer);
    blipSettings_.Serialize(buffer);
}

} // namespace ostra
