// Greensleeves (traditional): the verse in A minor, the tune on the FDS
// wave, a counter-line on the Namco 163, the bass on the VRC6 saw.
#include "model/instruments/GeneratorType.h"
#include "scripts/demosongs/DemoSongBuilder.h"
#include "scripts/demosongs/DemoSongs.h"
#include "scripts/demosongs/Score.h"

namespace ostra::demosongs {

namespace {

// Eighths in 3/4; the first bar holds the up-beat.
constexpr const char* Tune =
    "r/4 A4/2 | C5/4 D5/2 | E5/3 F5/1 E5/2 | D5/4 B4/2 | G4/3 A4/1 B4/2 | C5/4 A4/2 | A4/3 G#4/1 A4/2 | "
    "B4/4 G#4/2 | E4/4 A4/2 | C5/4 D5/2 | E5/3 F5/1 E5/2 | D5/4 B4/2 | G4/3 A4/1 B4/2 | C5/3 B4/1 A4/2 | "
    "G#4/3 F#4/1 G#4/2 | A4/6";
constexpr const char* Counter =
    "r/6 | E4/6 | C4/6 | B3/6 | B3/6 | A3/6 | C4/6 | B3/6 | G#3/6 | E4/6 | C4/6 | B3/6 | B3/6 | A3/6 | B3/6 | A3/6";
constexpr const char* Bass =
    "r/6 | A2/4 E3/2 | C3/4 G3/2 | G2/4 D3/2 | E2/4 B2/2 | A2/4 E3/2 | F2/4 C3/2 | E2/4 B2/2 | E2/4 B2/2 | "
    "A2/4 E3/2 | C3/4 G3/2 | G2/4 D3/2 | E2/4 B2/2 | A2/3 F2/3 | E2/4 B2/2 | A2/6";

} // namespace

void WriteGreensleeves(Project& project)
{
    DemoSongBuilder song(project, {"Greensleeves", 100.0f, TimeSignature(3, 4), 16, 1});

    Instrument* fds = song.AddInstrument("Flute");
    song.AddGenerator(fds, GeneratorType::NesFds, 0.4f, {0.03f, 0.4f, 0.7f, 0.15f});
    song.AddPart("Tune", fds, Tune, DemoSongBuilder::Eighth);

    Instrument* namco = song.AddInstrument("Counter");
    song.AddGenerator(namco, GeneratorType::NesNamco163, 0.2f, {0.05f, 0.8f, 0.5f, 0.2f});
    song.AddPart("Counter", namco, Counter, DemoSongBuilder::Eighth);

    Instrument* saw = song.AddInstrument("Bass");
    song.AddGenerator(saw, GeneratorType::NesVrc6Saw, 0.3f, {0.0f, 0.5f, 0.4f, 0.08f});
    song.AddPart("Bass", saw, Bass, DemoSongBuilder::Eighth);

    Instrument* noise = song.AddInstrument("Drums");
    song.AddGenerator(noise, GeneratorType::NesNoise, 0.5f, {0.0f, 0.1f, 0.0f, 0.02f});
    // The drums count the up-beat bar in.
    song.AddPart("Drums", noise, Repeat("E3/2 D#4/2 D#4/2", 16), DemoSongBuilder::Eighth);
}

} // namespace ostra::demosongs
