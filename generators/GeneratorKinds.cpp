/*
 * Fills the model's type tables with the effect and generator kinds, so that objects can be made
 * from a type identifier. Most entries come in pairs: Register installs the kind, and a call to
 * StaticParameters, whose result is ignored, gets its parameter table built during start-up. Some
 * families are delegated to registration functions of their own. Sample formats go first, so they
 * are in place before any kind that plays samples is registered.
 */
#include "generators/GeneratorKinds.h"

#include "generators/samples/ChipSampleFormats.h"
#include "generators/expression/ExpressionKinds.h"
#include "generators/fm/FMKinds.h"
#include "generators/oscillators/OscillatorKinds.h"
#include "generators/pcm/PcmKinds.h"
#include "generators/famicom/FamicomAndYMChipKinds.h"
#include "generators/gameboy/GameBoyNoiseGenerator.h"
#include "generators/gameboy/GameBoySquareGenerator.h"
#include "generators/gameboy/GameBoyWaveGenerator.h"
#include "generators/nes/NesDpcmGenerator.h"
#include "generators/nes/NesNoiseGenerator.h"
#include "generators/nes/NesPcmGenerator.h"
#include "generators/nes/NesSquareGenerator.h"
#include "generators/nes/NesTriangleGenerator.h"
#include "generators/soundfont/SoundFontGenerator.h"
#include "generators/wavetable/WaveTableGenerator.h"
#include "generators/ym/YMFMGeneratorKinds.h"
#include "generators/effects/BitCrusherEffect.h"
#include "generators/effects/ChorusEffect.h"
#include "generators/effects/DelayEffect.h"
#include "generators/effects/EqualizerEffect.h"
#include "generators/effects/FilterEffect.h"
#include "generators/effects/FreeverbEffect.h"
#include "generators/effects/PanEffect.h"
#include "generators/effects/VolumeEffect.h"
#include "model/instruments/EffectType.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

namespace {

// A new effect needs both lines of its pair: the first ties the type identifier to the class, and
// without the second this start-up step would not build the effect's parameter table.
void RegisterEffectKinds()
{
    // effect kinds
    EffectType::Register(EffectType::Volume, EffectKind::Of<VolumeEffect>());
    VolumeEffect::StaticParameters();
    EffectType::Register(EffectType::Pan, EffectKind::Of<PanEffect>());
    PanEffect::StaticParameters();
    EffectType::Register(EffectType::Filter, EffectKind::Of<FilterEffect>());
    FilterEffect::StaticParameters();
    EffectType::Register(EffectType::Equalizer, EffectKind::Of<EqualizerEffect>());
    EqualizerEffect::StaticParameters();
    EffectType::Register(EffectType::Freeverb, EffectKind::Of<FreeverbEffect>());
    FreeverbEffect::StaticParameters();
    EffectType::Register(EffectType::Chorus, EffectKind::Of<ChorusEffect>());
    ChorusEffect::StaticParameters();
    EffectType::Register(EffectType::Delay, EffectKind::Of<DelayEffect>());
    DelayEffect::StaticParameters();
    EffectType::Register(EffectType::BitCrusher, EffectKind::Of<BitCrusherEffect>());
    BitCrusherEffect::StaticParameters();
}

// Mixes two styles: the first four families have their own registration functions, so additions to
// them belong there, while the wave-table and sound-font kinds are single classes registered
// directly.
void RegisterSynthesisKinds()
{
    // basic oscillators, expression, FM and PCM sampler kinds
    RegisterOscillatorKinds();
    RegisterExpressionKinds();
    RegisterFMKinds();
    RegisterPcmKinds();
    // wave-table kinds
    GeneratorType::Register(GeneratorType::WaveTable, GeneratorKind::Of<WaveTableGenerator>());
    WaveTableGenerator::StaticParameters();
    // sound-font kind
    GeneratorType::Register(GeneratorType::SoundFont, GeneratorKind::Of<SoundFontGenerator>());
    SoundFontGenerator::StaticParameters();
}

// Chip kinds with a single class per channel type are listed here directly; the Yamaha FM and
// Famicom expansion families are handed to their own functions at the end.
void RegisterChipKinds()
{
    // Game Boy kinds
    GeneratorType::Register(GeneratorType::GameBoySquare, GeneratorKind::Of<GameBoySquareGenerator>());
    GameBoySquareGenerator::StaticParameters();
    GeneratorType::Register(GeneratorType::GameBoyNoise, GeneratorKind::Of<GameBoyNoiseGenerator>());
    GameBoyNoiseGenerator::StaticParameters();
    GeneratorType::Register(GeneratorType::GameBoyWave, GeneratorKind::Of<GameBoyWaveGenerator>());
    GameBoyWaveGenerator::StaticParameters();
    // The wave-table set is no generator type, so it has no Register call, but its parameters need
    // building like those of the kinds.
    GameBoyWaveTableSet::StaticParameters();
    // NES 2A03 kinds
    GeneratorType::Register(GeneratorType::NesSquare, GeneratorKind::Of<NesSquareGenerator>());
    NesSquareGenerator::StaticParameters();
    GeneratorType::Register(GeneratorType::NesTriangle, GeneratorKind::Of<NesTriangleGenerator>());
    NesTriangleGenerator::StaticParameters();
    GeneratorType::Register(GeneratorType::NesNoise, GeneratorKind::Of<NesNoiseGenerator>());
    NesNoiseGenerator::StaticParameters();
    GeneratorType::Register(GeneratorType::NesDpcm, GeneratorKind::Of<NesDpcmGenerator>());
    NesDpcmGenerator::StaticParameters();
    // Entries of the sample map carry their own parameter set, separate from the generator's, so
    // it is built with an extra call. The PCM kind below does the same.
    NesDpcmSampleMapEntry::StaticParameters();
    GeneratorType::Register(GeneratorType::NesPcm, GeneratorKind::Of<NesPcmGenerator>());
    NesPcmGenerator::StaticParameters();
    NesPcmSampleMapEntry::StaticParameters();
    // Yamaha FM kinds
    RegisterYamahaFMKinds();
    // YM2413, YM2149, YM2610 and Famicom expansion kinds
    RegisterFamicomAndYMChipKinds();
}

} // namespace

// The only function here with external linkage; the grouped helpers above are private to this
// source and are reached through it.
void RegisterGeneratorKinds()
{
    RegisterChipSampleFormats();
    RegisterEffectKinds();
    RegisterSynthesisKinds();
    RegisterChipKinds();
}

} // namespace ostra
