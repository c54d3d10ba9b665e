/*
 * Builds a project in memory, edits one generator of each listed kind, and sends it through
 * ProjectFile and back. One table drives both halves: it first supplies the edits and later the
 * expected values, so a new kind or parameter needs just a new row. The byte comparison covers the
 * whole project, and the loop after it helps to name the parameter that went wrong.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "generators/pcm/PcmGenerator.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

// A project with one instrument of each expression, FM and sampler kind,
// every one edited away from its defaults, saves and loads back to the
// same bytes and the same values.
TEST(SynthesisKindsProject, SavesAndLoadsBackToIdenticalBytes)
{
    // The value's type has to match the parameter's own, hence the int32_t casts: the loaded value
    // is later compared with this one directly.
    struct Edit {
        const char* id;
        ParameterValue value;
    };
    const struct {
        HashName kind;
        std::vector<Edit> edits;
    } kinds[] = {
        {GeneratorType::Expression, {{"VariableX", int32_t(17)}, {"OctaveShift", int32_t(-2)}, {"Pan", -0.5f}}},
        {GeneratorType::FM2Op, {{"Algorithm", int32_t(1)}, {"LevelOP2", 0.4f}, {"CentOP1", 0.25f}}},
        {GeneratorType::FM3Op, {{"ClipMode", int32_t(2)}, {"SemitoneOP3", int32_t(-2)}, {"LowPass", 9000.0f}}},
        {GeneratorType::FM4Op, {{"FeedbackOP1", 1.5f}, {"VibratoOP4", 0.2f}, {"HighPass", 30.0f}}},
        {GeneratorType::Pcm, {{"FilterMode", int32_t(2)}, {"FilterFreq", 900.0f}, {"FilterQ", 3.0f}}},
    };

    auto project = std::make_unique<Project>();
    Sample* sample = project->CreateSample("Hit");
    for (const auto& kind : kinds) {
        // The kind's name doubles as the instrument's name, which is how the second loop finds the
        // instrument again after loading.
        Instrument* instrument = project->CreateInstrument(kind.kind.ToString());
        Generator& generator = *instrument->CreateGenerator(kind.kind);
        for (const auto& edit : kind.edits)
            generator.Parameters().Find(HashName(edit.id))->SetValue(&generator, edit.value);
        // The cast gives null for the other kinds, so just the sampler gets a mapped sample.
        if (auto* sampler = dynamic_cast<PcmGenerator*>(&generator))
            sampler->SampleMap()->MapSample(60, sample);
    }

    const std::vector<uint8_t> bytes = ProjectFile::SaveToBytes(*project);
    std::string error;
    auto loaded = ProjectFile::Load(std::span<const uint8_t>(bytes), "/songs/kinds.osp", "kinds.osp", error);
    ASSERT_NE(loaded, nullptr) << error;
    // Equal bytes alone would not reveal an edit lost before the first save, so the values are
    // checked as well.
    EXPECT_EQ(ProjectFile::SaveToBytes(*loaded), bytes);

    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind.ToString());
        Instrument* instrument = loaded->FindInstrument(kind.kind.ToString());
        ASSERT_NE(instrument, nullptr);
        ASSERT_EQ(instrument->Generators().size(), 1u);
        Generator& generator = *instrument->Generators()[0];
        EXPECT_EQ(generator.TypeName(), kind.kind);
        for (const auto& edit : kind.edits)
            EXPECT_EQ(generator.Parameters().Find(HashName(edit.id))->GetValue(&generator), edit.value) << edit.id;
        if (auto* sampler = dynamic_cast<PcmGenerator*>(&generator)) {
            ASSERT_EQ(sampler->SampleMap()->Entries().size(), 1u);
            // The entry must point to the loaded project's own sample. The first project is still
            // alive, so a pointer left over from it would differ and fail here.
            EXPECT_EQ(sampler->SampleMap()->Entries()[0]->Sample(), loaded->FindSample("Hit"));
            // The map's link back to its generator has to be restored on loading too.
            EXPECT_EQ(sampler->SampleMap()->Generator(), sampler);
        }
    }
}

} // namespace
} // namespace ostra
