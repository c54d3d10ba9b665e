// In the Hall of the Mountain King (Grieg): the theme low, then an octave
// up, on the 2A03's pulse, triangle and noise.
#include "generators/nes/NesSquareGenerator.h"
#include "model/instruments/GeneratorType.h"
#include "scripts/demosongs/DemoSongBuilder.h"
#include "scripts/demosongs/DemoSongs.h"
#include "scripts/demosongs/Score.h"

namespace ostra::demosongs {

namespace {

// The four bars of the theme in eighths, low and then an octave up.
constexpr const char* LowTheme = "B3/1 C#4/1 D4/1 E4/1 F#4/1 D4/1 F#4/2 | F4/1 C#4/1 F4/2 E4/1 C4/1 E4/2 | "
                                 "B3/1 C#4/1 D4/1 E4/1 F#4/1 D4/1 F#4/1 B4/1 | A4/1 F#4/1 D4/1 F#4/1 A4/4";
constexpr const char* HighTheme = "B4/1 C#5/1 D5/1 E5/1 F#5/1 D5/1 F#5/2 | F5/1 C#5/1 F5/2 E5/1 C5/1 E5/2 | "
                                  "B4/1 C#5/1 D5/1 E5/1 F#5/1 D5/1 F#5/1 B5/1 | A5/1 F#5/1 D5/1 F#5/1 A5/4";

} // namespace

void WriteMountainKing(Project& project)
{
    DemoSongBuilder song(project, {"MountainKing", 138.0f, TimeSignature(4, 4), 8, 0});

    Instrument* pulse = song.AddInstrument("Pulse");
    auto* square = static_cast<NesSquareGenerator*>(
        song.AddGenerator(pulse, GeneratorType::NesSquare, 0.55f, {0.0f, 0.25f, 0.6f, 0.08f}));
    square->SetDuty(1);
    song.AddPart("Theme", pulse, std::string(LowTheme) + " | " + HighTheme, DemoSongBuilder::Eighth);

    Instrument* triangle = song.AddInstrument("Triangle");
    song.AddGenerator(triangle, GeneratorType::NesTriangle, 0.9f);
    const std::string bass = "B2/1 r/1 F#2/1 r/1 B2/1 r/1 F#2/1 r/1 | C#3/1 r/1 G#2/1 r/1 C3/1 r/1 G2/1 r/1 | "
                             "B2/1 r/1 F#2/1 r/1 B2/1 r/1 F#2/1 r/1 | D3/1 r/1 A2/1 r/1 D3/1 r/1 F#2/1 r/1";
    song.AddPart("Bass", triangle, Repeat(bass, 2), DemoSongBuilder::Eighth);

    Instrument* noise = song.AddInstrument("Drums");
    song.AddGenerator(noise, GeneratorType::NesNoise, 0.35f, {0.0f, 0.12f, 0.0f, 0.02f});
    const std::string drums = "E3/1 D#4/1 A#3/1 D#4/1 E3/1 D#4/1 A#3/1 D#4/1";
    song.AddPart("Drums", noise, Repeat(drums, 7) + " | E3/1 D#4/1 A#3/1 D#4/1 A#3/1 A#3/1 A#3/1 A#3/1",
                 DemoSongBuilder::Eighth);
}

} // namespace ostra::demosongs
