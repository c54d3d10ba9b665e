/*
 * Registers which state class plays each built-in generator type. InstallBuiltInGeneratorStates
 * names a class and its types per line, PlayWith enters each type in GeneratorStateKinds, and the
 * entry is a Make instantiation that builds the state for a voice.
 */
#include "engine/kinds/BuiltInGeneratorStates.h"

#include <initializer_list>
#include <memory>

#include "engine/kinds/ExpressionGeneratorState.h"
#include "engine/kinds/FMState.h"
#include "engine/kinds/GameBoyNoiseGeneratorState.h"
#include "engine/kinds/GameBoyWaveGeneratorState.h"
#include "engine/kinds/NesDpcmGeneratorState.h"
#include "engine/kinds/NesFdsGeneratorState.h"
#include "engine/kinds/NesNamco163GeneratorState.h"
#include "engine/kinds/NesPcmGeneratorState.h"
#include "engine/kinds/PcmGeneratorState.h"
#include "engine/kinds/WaveTableGeneratorState.h"
#include "engine/kinds/YM2610SampleGeneratorState.h"
#include "engine/states/GeneratorStateKinds.h"
#include "engine/kinds/NesTriangleGeneratorState.h"
#include "engine/kinds/SoundFontGeneratorState.h"
#include "engine/kinds/YMFMGeneratorState.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

namespace {

// Every instantiation has the same signature whatever the class, so all fit one registry. State
// must derive from GeneratorState and be constructible from a voice and a generator; the caller
// owns the result.
template <typename State>
std::unique_ptr<GeneratorState> Make(VoiceState* voice, Generator* generator)
{
    return std::make_unique<State>(voice, generator);
}

template <typename State>
void PlayWith(std::initializer_list<HashName> kinds)
{
    // Types in one list share the same factory, but each call to it builds a separate state.
    for (HashName kind : kinds)
        GeneratorStateKinds::RegisterBuiltIn(kind, &Make<State>);
}

} // namespace

// A new state class needs its include above and a line here; a new type for an existing class only
// joins that class's list.
void InstallBuiltInGeneratorStates()
{
    // One class covers two, three and four operators, so a change to it has to hold for all three
    // counts.
    PlayWith<FMState>({GeneratorType::FM2Op, GeneratorType::FM3Op, GeneratorType::FM4Op});
    PlayWith<ExpressionGeneratorState>({GeneratorType::Expression});
    PlayWith<GameBoyNoiseGeneratorState>({GeneratorType::GameBoyNoise});
    PlayWith<NesTriangleGeneratorState>({GeneratorType::NesTriangle});
    PlayWith<SoundFontGeneratorState>({GeneratorType::SoundFont});
    PlayWith<PcmGeneratorState>({GeneratorType::Pcm});
    PlayWith<NesDpcmGeneratorState>({GeneratorType::NesDpcm});
    PlayWith<NesPcmGeneratorState>({GeneratorType::NesPcm});
    PlayWith<YM2610SampleGeneratorState>({GeneratorType::YM2610Sample});
    PlayWith<GameBoyWaveGeneratorState>({GeneratorType::GameBoyWave});
    PlayWith<NesFdsGeneratorState>({GeneratorType::NesFds});
    PlayWith<NesNamco163GeneratorState>({GeneratorType::NesNamco163});
    PlayWith<WaveTableGeneratorState>({GeneratorType::WaveTable});
    // The VRC7 shares the YM2413 core.
    PlayWith<YMFMGeneratorState>({GeneratorType::YM2413FM, GeneratorType::YM2612FM, GeneratorType::YM3812FM,
                                  GeneratorType::YMF262FM, GeneratorType::NesVrc7});
}

} // namespace ostra
