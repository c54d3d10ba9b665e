#pragma once
// What the generator and effect picker is asked to choose.
namespace ostra {

enum class GeneratorEffectMode : int {
    NewChannel = 0,
    NewChannelWithExistingInstruments = 1,
    NewInstrument = 2,
    NewGenerator = 3,
    NewEffect = 4,
    ChangeInstrument = 5,
};

} // namespace ostra
