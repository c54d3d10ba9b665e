#include "generators/pcm/PcmGenerator.h"

#include "ostracore/binding/OstraCore.h"
#include "generators/ClampOrLow.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorType.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

PcmGenerator::PcmGenerator(ostra::Instrument* instrument, int32_t id) : Generator(instrument, id)
{
    CreateEnvelope(EnvelopeType::Adsr, *Parameters().Find(GeneratorParameters::Envelope), false);
    const int32_t mapId = Project() ? Project()->GenerateUniqueId() : -1;
    sampleMap_ = std::make_unique<PcmSampleMap>(this, mapId);
}

PcmGeneratorParameters& PcmGenerator::StaticParameters()
{
    static PcmGeneratorParameters parameters;
    return parameters;
}

HashName PcmGenerator::TypeName() const
{
    return GeneratorType::Pcm;
}

int32_t PcmGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_PCM);
}

void PcmGenerator::SetPan(float value)
{
    pan_ = ClampOrLow(value, -1.0f, 1.0f);
}

void PcmGenerator::SerializeParameterValues(ProjectBuffer& buffer)
{
    Generator::SerializeParameterValues(buffer);
    buffer.Serialize(filterMode_);
    buffer.Serialize(filterFreq_);
    buffer.Serialize(filterQ_);
    buffer.Serialize(pan_);
}

void PcmGenerator::Serialize(ProjectBuffer& buffer)
{
    Generator::Serialize(buffer);
    // A sampler made for loading and written before any load has no map
    // yet; it writes an empty one rather than nothing a reader could parse.
    if (!buffer.IsReading() && !sampleMap_)
        sampleMap_ = std::make_unique<PcmSampleMap>(this, -1);
    buffer.CreateAndSerialize(sampleMap_);
}

} // namespace ostra
