#include "generators/BasicOscillators.h"
#include "generators/FmGenerator.h"
#include "generators/PcmGenerator.h"
#include "generators/SamplePreviewGenerator.h"
#include "generators/WaveTableGenerator.h"
#include "system/Ids.h"

namespace oc {

namespace {

template <typename Kind>
std::unique_ptr<GeneratorUnit> Make(float sampleRate)
{
    return std::make_unique<Kind>(sampleRate);
}

struct SynthesisKind {
    uint32_t type;
    std::unique_ptr<GeneratorUnit> (*create)(float);
};

constexpr SynthesisKind kKinds[] = {
    {id::TYPE_SAW, &Make<SawGenerator>},
    {id::TYPE_SQUARE, &Make<SquareGenerator>},
    {id::TYPE_TRIANGLE, &Make<TriangleGenerator>},
    {id::TYPE_SINE, &Make<SineGenerator>},
    {id::TYPE_FM, &Make<FmGenerator>},
    {id::TYPE_PCM, &Make<PcmGenerator>},
    {id::TYPE_WAVETABLE, &Make<WaveTableGenerator>},
    {id::TYPE_SAMPLE_PREVIEW, &Make<SamplePreviewGenerator>},
};

} // namespace

// Saw, square, triangle, sine, FM, PCM, wave table and sample preview.
std::unique_ptr<GeneratorUnit> CreateSynthesisGenerator(uint32_t type, float sampleRate)
{
    for (const SynthesisKind& kind : kKinds)
        if (kind.type == type)
            return kind.create(sampleRate);
    return nullptr;
}

} // namespace oc
