#include "engine/kinds/BuiltInGeneratorStates.h"

#include <initializer_list>
#include <memory>

#include "engine/kinds/ExpressionGeneratorState.h"
#include "engine/kinds/FMState.h"
#include "engine/kinds/GameBoyNoiseGeneratorState.h"
#include "engine/states/GeneratorStateKinds.h"
#include "engine/kinds/NesTriangleGeneratorState.h"
#include "engine/kinds/YMFMGeneratorState.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

namespace {

template <typename State>
std::unique_ptr<GeneratorState> Make(VoiceState* voice, Generator* generator)
{
    return std::make_unique<State>(voice, generator);
}

template <typename State>
void PlayWith(std::initializer_list<HashName> kinds)
{
    for (HashName kind : kinds)
        GeneratorStateKinds::RegisterBuiltIn(kind, &Make<State>);
}

} // namespace

void InstallBuiltInGeneratorStates()
{
    PlayWith<FMState>({GeneratorType::FM2Op, GeneratorType::FM3Op, GeneratorType::FM4Op});
    PlayWith<ExpressionGeneratorState>({GeneratorType::Expression});
    PlayWith<GameBoyNoiseGeneratorState>({GeneratorType::GameBoyNoise});
    PlayWith<NesTriangleGeneratorState>({GeneratorType::NesTriangle});
    // The VRC7 shares the YM2413 core.
    PlayWith<YMFMGeneratorState>({GeneratorType::YM2413FM, GeneratorType::YM2612FM, GeneratorType::YM3812FM,
                                  GeneratorType::YMF262FM, GeneratorType::NesVrc7});
}

} // namespace ostra
