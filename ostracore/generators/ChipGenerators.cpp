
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

template <class Voice>
std::unique_ptr<GeneratorUnit> Make(float sampleRate)
{
    return std::make_unique<Voice>(sampleRate);
}

struct ChipKind {
    uint32_t type;
    std::unique_ptr<GeneratorUnit> (*create)(float sampleRate);
};

// The sound-chip voices and the sound-font voices. Types not listed here
// (the reference sound-font type, which nothing creates) fall back to the
// silent generator.
constexpr ChipKind kChipKinds[] = {
    {id::TYPE_NES_SQUARE, &Make<NesSquareVoice>},
    {id::TYPE_NES_TRIANGLE, &Make<NesTriangleVoice>},
    {id::TYPE_NES_NOISE, &Make<NesNoiseVoice>},
    {id::TYPE_NES_DPCM, &Make<NesDpcmVoice>},
    {id::TYPE_NES_PCM, &Make<NesPcmVoice>},
    {id::TYPE_NES_MMC5_SQUARE, &Make<Mmc5SquareVoice>},
    {id::TYPE_NES_MMC5_PCM, &Make<Mmc5PcmVoice>},
    {id::TYPE_NES_VRC6_SQUARE, &Make<Vrc6SquareVoice>},
    {id::TYPE_NES_VRC6_SAW, &Make<Vrc6SawVoice>},
    {id::TYPE_NES_N163, &Make<Namco163Voice>},
    {id::TYPE_NES_FDS, &Make<FdsVoice>},
    {id::TYPE_NES_S5B, &Make<Sunsoft5BVoice>},
    {id::TYPE_YM2149, &Make<Ym2149Voice>},
    {id::TYPE_GB_SQUARE, &Make<GameBoySquareVoice>},
    {id::TYPE_GB_NOISE, &Make<GameBoyNoiseVoice>},
    {id::TYPE_GB_WAVE, &Make<GameBoyWaveVoice>},
    {id::TYPE_YMFM_YM2612, &Make<Ym2612Voice>},
    {id::TYPE_YMFM_YM2413, &Make<Ym2413Voice>},
    {id::TYPE_NES_VRC7, &Make<Vrc7Voice>},
    {id::TYPE_YMFM_YM3812, &Make<Ym3812Voice>},
    {id::TYPE_YMFM_YMF262, &Make<Ymf262Voice>},
    {id::TYPE_YM2610_SAMPLE, &Make<Ym2610SampleVoice>},
    {id::TYPE_SOUNDFONT, &Make<SoundFontVoice>},
};

} // namespace

std::unique_ptr<GeneratorUnit> CreateChipGenerator(uint32_t type, float sampleRate)
{
    for (const ChipKind& kind : kChipKinds)
        if (kind.type == type)
            return kind.create(sampleRate);
    return nullptr;
}

} // namespace oc
