// Minuet in G (Petzold): the first section and its closing bars, on the Game
// Boy's pulse, wave and noise channels.
#include "generators/gameboy/GameBoySquareGenerator.h"
#include "model/instruments/GeneratorType.h"
#include "scripts/demosongs/DemoSongBuilder.h"
#include "scripts/demosongs/DemoSongs.h"
#include "scripts/demosongs/Score.h"

namespace ostra::demosongs {

namespace {

// Eighths in 3/4.
constexpr const char* Opening = "D5/2 G4/1 A4/1 B4/1 C5/1 | D5/2 G4/2 G4/2 | E5/2 C5/1 D5/1 E5/1 F#5/1 | "
                                "G5/2 G4/2 G4/2 | C5/2 D5/1 C5/1 B4/1 A4/1 | B4/2 C5/1 B4/1 A4/1 G4/1";
// Two bars that pause on A4 and lead back into Opening, where FullClose settles on the home note
// G4. Both are the same length, so either can follow the six bars of Opening.
constexpr const char* HalfClose = "F#4/2 G4/1 A4/1 B4/1 G4/1 | A4/6";
constexpr const char* FullClose = "A4/2 B4/1 A4/1 G4/1 F#4/1 | G4/6";

// Six bars, matching Opening bar for bar; a change in the length of one needs the same change in
// the other.
constexpr const char* BassOpening = "G2/4 A2/2 | B2/6 | C3/6 | B2/6 | A2/6 | G2/6";
constexpr const char* BassHalfClose = "D3/2 B2/2 G2/2 | D3/2 D2/2 C3/2";
constexpr const char* BassFullClose = "D3/2 D2/2 F#2/2 | G2/6";

} // namespace

void WriteMinuetInG(Project& project)
{
    DemoSongBuilder song(project, {"MinuetInG", 112.0f, TimeSignature(3, 4), 16, 0});

    Instrument* pulse = song.AddInstrument("Pulse");
    // The cast is unchecked and relies on the kind passed here, so the kind and the class must
    // change together.
    auto* square = static_cast<GameBoySquareGenerator*>(
        song.AddGenerator(pulse, GeneratorType::GameBoySquare, 0.3f, {0.0f, 0.3f, 0.55f, 0.1f}));
    square->SetDuty(2);
    // 6 + 2 + 6 + 2 = 16 bars, the length given to the builder.
    song.AddPart("Melody", pulse,
                 std::string(Opening) + " | " + HalfClose + " | " + Opening + " | " + FullClose,
                 DemoSongBuilder::Eighth);

    Instrument* wave = song.AddInstrument("Wave");
    song.AddGenerator(wave, GeneratorType::GameBoyWave, 0.4f, {0.0f, 0.6f, 0.5f, 0.1f});
    song.AddPart("Bass", wave,
                 std::string(BassOpening) + " | " + BassHalfClose + " | " + BassOpening + " | " + BassFullClose,
                 DemoSongBuilder::Eighth);

    Instrument* noise = song.AddInstrument("Drums");
    song.AddGenerator(noise, GeneratorType::GameBoyNoise, 0.2f, {0.0f, 0.08f, 0.0f, 0.02f});
    // 2 + 1 + 1 + 2 = 6 eighths, one 3/4 bar, so 16 copies fill the song with E3 on each downbeat.
    song.AddPart("Drums", noise, Repeat("E3/2 D#4/1 D#4/1 D#4/2", 16), DemoSongBuilder::Eighth);
}

} // namespace ostra::demosongs
