
/*
 * Binds each sound-chip and sound-font type identifier to the voice class that plays it, in one
 * table built at compile time. Every row takes its class as a template argument and its identifier
 * as a value, so this table is where the two are joined. A new voice needs its header included
 * above and one row here; ChipGeneratorKinds then hands out the whole table as a read-only view.
 */
#include "generators/chips/Fds.h"
#include "generators/chips/GameBoy.h"
#include "generators/chips/Namco163.h"
#include "generators/chips/Nes2A03.h"
#include "generators/chips/Opl.h"
#include "generators/chips/Opn.h"
#include "generators/chips/SoundFont.h"
#include "generators/chips/Ym2610.h"
#include "generators/chips/Vrc6.h"
#include "generators/chips/Ym2149.h"
#include "system/GeneratorUnit.h"
#include "system/Ids.h"

namespace oc {

namespace {

// The sound-chip voices and the sound-font voices. Types not listed here
// (the reference sound-font type, which nothing creates) fall back to the
// silent generator.
constexpr GeneratorKind kChipKinds[] = {
    MakeGeneratorKind<NesSquareVoice>(id::TYPE_NES_SQUARE),
    MakeGeneratorKind<NesTriangleVoice>(id::TYPE_NES_TRIANGLE),
    MakeGeneratorKind<NesNoiseVoice>(id::TYPE_NES_NOISE),
    MakeGeneratorKind<NesDpcmVoice>(id::TYPE_NES_DPCM),
    MakeGeneratorKind<NesPcmVoice>(id::TYPE_NES_PCM),
    MakeGeneratorKind<Mmc5SquareVoice>(id::TYPE_NES_MMC5_SQUARE),
    MakeGeneratorKind<Mmc5PcmVoice>(id::TYPE_NES_MMC5_PCM),
    MakeGeneratorKind<Vrc6SquareVoice>(id::TYPE_NES_VRC6_SQUARE),
    MakeGeneratorKind<Vrc6SawVoice>(id::TYPE_NES_VRC6_SAW),
    MakeGeneratorKind<Namco163Voice>(id::TYPE_NES_N163),
    MakeGeneratorKind<FdsVoice>(id::TYPE_NES_FDS),
    MakeGeneratorKind<Sunsoft5BVoice>(id::TYPE_NES_S5B),
    MakeGeneratorKind<Ym2149Voice>(id::TYPE_YM2149),
    MakeGeneratorKind<GameBoySquareVoice>(id::TYPE_GB_SQUARE),
    MakeGeneratorKind<GameBoyNoiseVoice>(id::TYPE_GB_NOISE),
    MakeGeneratorKind<GameBoyWaveVoice>(id::TYPE_GB_WAVE),
    MakeGeneratorKind<Ym2612Voice>(id::TYPE_YMFM_YM2612),
    MakeGeneratorKind<Ym2413Voice>(id::TYPE_YMFM_YM2413),
    MakeGeneratorKind<Vrc7Voice>(id::TYPE_NES_VRC7),
    MakeGeneratorKind<Ym3812Voice>(id::TYPE_YMFM_YM3812),
    MakeGeneratorKind<Ymf262Voice>(id::TYPE_YMFM_YMF262),
    MakeGeneratorKind<Ym2610SampleVoice>(id::TYPE_YM2610_SAMPLE),
    MakeGeneratorKind<SoundFontVoice>(id::TYPE_SOUNDFONT),
};

} // namespace

// The view points into an array with static storage duration, so it stays valid after the call and
// copying it copies no rows.
std::span<const GeneratorKind> ChipGeneratorKinds()
{
    // The span takes its length from the array type, so adding or removing a row needs no count
    // changed here.
    return kChipKinds;
}

} // namespace oc
