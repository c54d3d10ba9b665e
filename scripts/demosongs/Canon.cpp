// Canon in D (Pachelbel): the ground bass on an expression voice, the first
// violin on software FM through a delay, and the second entering four bars
// later on a wave table through reverb, as a canon does.
#include "generators/effects/DelayEffect.h"
#include "generators/effects/FreeverbEffect.h"
#include "model/instruments/EffectType.h"
#include "model/instruments/GeneratorType.h"
#include "model/song/InstrumentChannel.h"
#include "scripts/demosongs/DemoSongBuilder.h"
#include "scripts/demosongs/DemoSongs.h"
#include "scripts/demosongs/Score.h"

namespace ostra::demosongs {

namespace {

// Eighths in 4/4: twelve bars of the upper line (half notes, quarters, then
// broken chords come in the last four bars of the first voice only).
constexpr const char* Halves = "F#5/4 E5/4 | D5/4 C#5/4 | B4/4 A4/4 | B4/4 C#5/4 | "
                               "D5/4 C#5/4 | B4/4 A4/4 | G4/4 F#4/4 | G4/4 E4/4";
constexpr const char* Quarters = "D4/2 F#4/2 A4/2 G4/2 | F#4/2 D4/2 F#4/2 E4/2 | D4/2 B3/2 D4/2 A4/2 | "
                                 "G4/2 B4/2 A4/2 G4/2";
constexpr const char* Broken = "F#5/1 D5/1 A4/1 D5/1 E5/1 C#5/1 A4/1 C#5/1 | D5/1 B4/1 F#4/1 B4/1 C#5/1 A4/1 F#4/1 A4/1 | "
                               "B4/1 G4/1 D4/1 G4/1 A4/1 F#4/1 D4/1 F#4/1 | B4/1 G4/1 D4/1 G4/1 C#5/1 A4/1 E4/1 A4/1";
constexpr const char* Ground = "D3/4 A2/4 | B2/4 F#2/4 | G2/4 D2/4 | G2/4 A2/4";

} // namespace

void WriteCanon(Project& project)
{
    DemoSongBuilder song(project, {"Canon", 72.0f, TimeSignature(4, 4), 16, 0});

    Instrument* fm = song.AddInstrument("Violin I");
    song.AddGenerator(fm, GeneratorType::FM2Op, 0.25f);
    InstrumentChannel* first =
        song.AddPart("Violin I", fm, std::string(Halves) + " | " + Quarters + " | " + Broken, DemoSongBuilder::Eighth);
    auto* delay = static_cast<DelayEffect*>(first->CreateEffect(EffectType::Delay));
    delay->SetMix(0.25f);
    delay->SetFeedback(0.3f);
    first->IncrementEffectChainPlayerVersion();

    Instrument* table = song.AddInstrument("Violin II");
    song.AddGenerator(table, GeneratorType::WaveTable, 0.2f, {0.1f, 0.5f, 0.7f, 0.3f});
    InstrumentChannel* second = song.AddPart(
        "Violin II", table, "r/8 | r/8 | r/8 | r/8 | " + std::string(Halves) + " | " + Quarters, DemoSongBuilder::Eighth);
    auto* reverb = static_cast<FreeverbEffect*>(second->CreateEffect(EffectType::Freeverb));
    reverb->SetMix(0.3f);
    second->IncrementEffectChainPlayerVersion();

    Instrument* expression = song.AddInstrument("Cello");
    song.AddGenerator(expression, GeneratorType::Expression, 0.25f, {0.02f, 0.8f, 0.6f, 0.2f});
    song.AddPart("Cello", expression, Repeat(Ground, 4), DemoSongBuilder::Eighth);

    Instrument* noise = song.AddInstrument("Drums");
    song.AddGenerator(noise, GeneratorType::NesNoise, 0.45f, {0.0f, 0.05f, 0.0f, 0.02f});
    song.AddPart("Drums", noise, "r/8 | r/8 | r/8 | r/8 | " + Repeat("E3/2 D#4/2 D#4/2 D#4/2", 12),
                 DemoSongBuilder::Eighth);
}

} // namespace ostra::demosongs
