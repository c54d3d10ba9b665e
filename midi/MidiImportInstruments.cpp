/*
 * Picks a preset of the built-in sound font for a MIDI channel, bank and program, together with an
 * instrument name that serves as the key for reuse. The project is searched by that name first,
 * and an instrument with a sound font generator is created when the search finds none.
 */
#include "midi/MidiImportInstruments.h"

#include <string>

#include "generators/soundfont/SoundFontGenerator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "soundfont/SoundFontManager.h"

namespace ostra {

namespace {

struct PresetChoice {
    std::string Preset;
    std::string InstrumentName;
};

PresetChoice ChoosePreset(int32_t midiChannel, int32_t bank, int32_t program)
{
    SoundFontManager& manager = SoundFontManager::Instance();
    const std::string& uri = SoundFontManager::BuiltInSoundUri;
    const std::string& filename = SoundFontManager::BuiltInSoundFontFilename;
    // The percussion channel plays the drum kit whatever bank and program are asked for, so
    // neither number is looked up.
    if (midiChannel == MidiImportInstruments::PercussionChannel)
        return {SoundFontManager::BuiltInSoundFontDrumPresetName, SoundFontManager::BuiltInSoundFontDrumPresetName};
    if (auto name = manager.GetPresetNameForBankAndIndex(uri, filename, bank, program))
        return {*name, *name};
    // The first preset replaces one the font lacks, but the name keeps the requested numbers: bank
    // 8, program 5 becomes "Bank8-Prg5". Two different absent programs thus stay separate
    // instruments.
    return {manager.GetFirstPresetName(uri, filename).value_or(std::string()),
            "Bank" + std::to_string(bank) + "-Prg" + std::to_string(program)};
}

} // namespace

Instrument* MidiImportInstruments::FindOrCreate(Project& project, int32_t midiChannel, int32_t bank, int32_t program)
{
    const PresetChoice choice = ChoosePreset(midiChannel, bank, program);
    if (Instrument* existing = project.FindInstrument(choice.InstrumentName))
        return existing;
    Instrument* instrument = project.CreateInstrument(choice.InstrumentName);
    auto* generator = dynamic_cast<SoundFontGenerator*>(instrument->CreateGenerator(GeneratorType::SoundFont));
    if (generator)
        generator->SetSoundFont(SoundFontManager::BuiltInSoundUri, SoundFontManager::BuiltInSoundFontFilename,
                                choice.Preset);
    return instrument;
}

} // namespace ostra
