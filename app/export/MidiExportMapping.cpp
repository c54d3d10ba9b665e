/*
 * Works out the channel and program for each instrument a song uses. A stored entry wins;
 * otherwise the built-in preset supplies the program and decides between the drum channel and the
 * next melodic one.
 */
#include "app/export/MidiExportMapping.h"

#include <algorithm>

#include "generators/soundfont/SoundFontGenerator.h"
#include "model/instruments/Instrument.h"
#include "model/song/Song.h"
#include "soundfont/SoundFontManager.h"

namespace ostra {

std::optional<BuiltInPreset> FindBuiltInPreset(const Instrument& instrument)
{
    const auto* generator = instrument.FindGeneratorOfType<SoundFontGenerator>();
    if (!generator || generator->SoundFontUri() != SoundFontManager::BuiltInSoundUri)
        return std::nullopt;
    int32_t bank = 0, program = 0;
    if (!SoundFontManager::Instance().GetBankAndIndexForPresetName(generator->SoundFontUri(),
                                                                   generator->SoundFontFilename(),
                                                                   generator->PresetName(), bank, program))
        return std::nullopt;
    // Drums are recognised by the preset's name, not by the bank number, which is looked up but
    // not used.
    return BuiltInPreset{std::clamp(program, 0, MidiProgramCount - 1),
                         generator->PresetName() == SoundFontManager::BuiltInSoundFontDrumPresetName};
}

int32_t MelodicChannelCounter::Next()
{
    const int32_t channel = next;
    // After 8 the step lands on 9 and is pushed on to 10; after 15 the remainder brings it back to
    // 0.
    next = (next + 1) % MidiChannelCount;
    if (next == MidiDrumChannel)
        next++;
    return channel;
}

std::vector<MidiInstrumentMapping> MidiMappingsForSong(const Song& song, MidiExportSettings& settings)
{
    std::vector<MidiInstrumentMapping> mappings;
    MelodicChannelCounter melodic;
    for (const Instrument* instrument : song.GetAllUsedInstruments()) {
        const auto& stored = settings.InstrumentMap();
        const auto entry = std::find_if(stored.begin(), stored.end(), [&](const MidiInstrumentMapping& m) {
            return m.InstrumentId == instrument->Id();
        });
        if (entry != stored.end()) {
            // Stored values are clamped only in the result, so a stored channel of 20 is exported
            // as 15 while the settings keep 20.
            mappings.push_back({instrument->Id(), std::clamp(entry->MidiChannel, 0, MidiChannelCount - 1),
                                std::clamp(entry->MidiInstrument, 0, MidiProgramCount - 1)});
            continue;
        }
        const std::optional<BuiltInPreset> preset = FindBuiltInPreset(*instrument);
        // Only melodic defaults advance the counter: with nothing stored, a melodic, a drum and
        // another melodic instrument get channels 0, 9 and 1. An instrument without a built-in
        // preset counts as melodic with program 0.
        const int32_t channel = preset && preset->drums ? MidiDrumChannel : melodic.Next();
        mappings.push_back({instrument->Id(), channel, preset ? preset->program : 0});
    }
    return mappings;
}

} // namespace ostra
