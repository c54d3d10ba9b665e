/*
 * Defines the YM2610 sample voice and its parameter table. One static table serves all generators
 * of the kind, and its pan callbacks cast the provider back to the generator they act on. A
 * generator made for an instrument gets its envelope and sample map at once, while a
 * default-constructed one has no map until Serialize creates it.
 */
#include "generators/ym/YM2610SampleGenerator.h"

#include <algorithm>

#include "ostracore/binding/OstraCore.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorType.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

YM2610SampleGeneratorParameters::YM2610SampleGeneratorParameters() : YMGeneratorParameters(GeneratorType::YM2610Sample)
{
    AddEnvelopeParameter(GeneralTabLabel, 0, 0.1f);
    AddVolumeParameter(GeneralTabLabel, 1, 0.1f);
    AddYMHardPanParameter(GeneralTabLabel, 0);
    AddEditSampleMapParameter(GeneralTabLabel, 1);
    AddPitchOutputAndNoteParameters(0.56f, 14000.0f, 16.0f, false);
    Build();
}

void YM2610SampleGeneratorParameters::AddYMHardPanParameter(const LocalizedString& tab, int32_t column)
{
    auto& info = AddInteger(HardPan, PanLabel, 0, -1, 1);
    Place(info, tab, column);
    info.SetLocalizedTooltip(HardPanTooltip.Value());
    info.SetFormatter(&StringFormatters::PercentFormatter);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_YM2610_PAN));
    info.SetGetter(
        [](IParameterProvider* p) { return ParameterValue(static_cast<YM2610SampleGenerator*>(p)->YMHardPan()); });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) {
        static_cast<YM2610SampleGenerator*>(p)->SetYMHardPan(v.Integer());
    });
}

YM2610SampleGenerator::YM2610SampleGenerator() : blipSettings_(true, 0.56f, 14000.0f, 16.0f) {}

YM2610SampleGenerator::YM2610SampleGenerator(ostra::Instrument* instrument, int32_t id)
    : Generator(instrument, id), blipSettings_(true, 0.56f, 14000.0f, 16.0f)
{
    // The result of Find is dereferenced unchecked, so the table must hold an Envelope entry; the
    // AddEnvelopeParameter call above supplies it.
    CreateEnvelope(EnvelopeType::Adsr, *Parameters().Find(GeneratorParameters::Envelope), false);
    // Without a project there is no source of unique ids, so the map gets -1.
    const int32_t mapId = Project() ? Project()->GenerateUniqueId() : -1;
    sampleMap_ = std::make_unique<YM2610SampleMap>(this, mapId);
}

YM2610SampleGeneratorParameters& YM2610SampleGenerator::StaticParameters()
{
    // Built on the first call and shared from then on; the language runs this initialisation once
    // even with several threads.
    static YM2610SampleGeneratorParameters parameters;
    return parameters;
}

HashName YM2610SampleGenerator::TypeName() const
{
    return GeneratorType::YM2610Sample;
}

int32_t YM2610SampleGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_YM2610_SAMPLE);
}

void YM2610SampleGenerator::SetYMHardPan(int32_t value)
{
    pan_ = std::clamp(value, -1, 1);
}

void YM2610SampleGenerator::SerializeParameterValues(ProjectBuffer& buffer)
{
    Generator::SerializeParameterValues(buffer);
    buffer.Serialize(pan_);
    blipSettings_.Serialize(buffer);
    // Needed only after reading, because the stored number bypassed the setter; a stored 5 becomes
    // 1.
    if (buffer.IsReading())
        SetYMHardPan(pan_);
}

void YM2610SampleGenerator::Serialize(ProjectBuffer& buffer)
{
    Generator::Serialize(buffer);
    // The map may still be null when loading, so this call has to come before the plain Serialize,
    // which dereferences it.
    buffer.CreateAndSerialize(sampleMap_);
    sampleMap_->Serialize(buffer);
}

} // namespace ostra
