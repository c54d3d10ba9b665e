/*
 * Ties the type ids of the synthesis generators to the classes that implement them, in one
 * compile-time table handed out as a span.
 */
#include "generators/BasicOscillators.h"
#include "generators/FmGenerator.h"
#include "generators/PcmGenerator.h"
#include "generators/SamplePreviewGenerator.h"
#include "generators/WaveTableGenerator.h"
#include "system/Ids.h"

namespace oc {

namespace {

constexpr GeneratorKind kKinds[] = {
    MakeGeneratorKind<SawGenerator>(id::TYPE_SAW),
    MakeGeneratorKind<SquareGenerator>(id::TYPE_SQUARE),
    MakeGeneratorKind<TriangleGenerator>(id::TYPE_TRIANGLE),
    MakeGeneratorKind<SineGenerator>(id::TYPE_SINE),
    MakeGeneratorKind<FmGenerator>(id::TYPE_FM),
    MakeGeneratorKind<PcmGenerator>(id::TYPE_PCM),
    MakeGeneratorKind<WaveTableGenerator>(id::TYPE_WAVETABLE),
    MakeGeneratorKind<SamplePreviewGenerator>(id::TYPE_SAMPLE_PREVIEW),
};

} // namespace

// Saw, square, triangle, sine, FM, PCM, wave table and sample preview.
std::span<const GeneratorKind> SynthesisGeneratorKinds()
{
    // The span points into kKinds, which has static storage, so callers may keep it for the life
    // of the program.
    return kKinds;
}

} // namespace oc
