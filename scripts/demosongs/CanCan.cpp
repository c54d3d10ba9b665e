// The can-can from Orpheus in the Underworld (Offenbach): the galop tune on
// the YM2149, its oom-pah bass on the Sunsoft 5B.
#include "model/instruments/GeneratorType.h"
#include "scripts/demosongs/DemoSongBuilder.h"
#include "scripts/demosongs/DemoSongs.h"
#include "scripts/demosongs/Score.h"

namespace ostra::demosongs {

namespace {

// Eighths in 4/4.
constexpr const char* Phrase = "C5/2 D5/1 F5/1 E5/1 D5/1 G5/2 | G5/2 G5/1 A5/1 E5/1 F5/1 D5/2 | "
                               "D5/2 D5/1 F5/1 E5/1 D5/1 C5/1 C6/1";
// One bar that fills the gap after the three bars of Phrase; BassRun is its counterpart in the
// bass.
constexpr const char* Run = "B5/1 A5/1 G5/1 F5/1 E5/1 D5/1 C5/2";
// Leaves the last two eighths empty, as BassClose and the final drum bar do, so no part starts a
// note on the last beat before the loop.
constexpr const char* Close = "G5/1 F5/1 E5/1 D5/1 C5/2 r/2";

constexpr const char* BassPhrase = "C3/1 G3/1 C3/1 G3/1 G2/1 D3/1 G2/1 D3/1 | G2/1 D3/1 G2/1 D3/1 G2/1 D3/1 G2/1 D3/1 | "
                                   "G2/1 D3/1 G2/1 D3/1 C3/1 G3/1 C3/1 G3/1";
constexpr const char* BassRun = "G2/1 D3/1 G2/1 D3/1 C3/1 G3/1 C3/1 G3/1";
constexpr const char* BassClose = "G2/1 D3/1 G2/1 D3/1 C3/2 r/2";

} // namespace

void WriteCanCan(Project& project)
{
    // Eight bars, looping to bar 0. A part whose notes run past bar 8 makes AddPart throw.
    DemoSongBuilder song(project, {"CanCan", 150.0f, TimeSignature(4, 4), 8, 0});

    Instrument* lead = song.AddInstrument("Lead");
    song.AddGenerator(lead, GeneratorType::YM2149, 0.73f, {0.0f, 0.2f, 0.6f, 0.05f});
    // 3 + 1 + 3 + 1 = 8 bars. The separators also keep tokens apart: "C6/1" joined directly to
    // "B5/1" would read as a single token.
    song.AddPart("Tune", lead, std::string(Phrase) + " | " + Run + " | " + Phrase + " | " + Close,
                 DemoSongBuilder::Eighth);

    Instrument* bass = song.AddInstrument("Bass");
    song.AddGenerator(bass, GeneratorType::NesSunsoft5B, 0.73f, {0.0f, 0.15f, 0.3f, 0.03f});
    song.AddPart("Bass", bass, std::string(BassPhrase) + " | " + BassRun + " | " + BassPhrase + " | " + BassClose,
                 DemoSongBuilder::Eighth);

    Instrument* noise = song.AddInstrument("Drums");
    // With a sustain of 0, a hit dies away after its 0.08 s decay, well inside an eighth (0.2 s at
    // 150 BPM).
    song.AddGenerator(noise, GeneratorType::NesNoise, 0.5f, {0.0f, 0.08f, 0.0f, 0.02f});
    song.AddPart("Drums", noise, Repeat("E3/1 D#4/1 A#3/1 D#4/1 E3/1 D#4/1 A#3/1 D#4/1", 7) +
                                     " | E3/1 D#4/1 A#3/1 D#4/1 E3/2 r/2", DemoSongBuilder::Eighth);
}

} // namespace ostra::demosongs
