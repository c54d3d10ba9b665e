// The Entertainer (Joplin): the opening strain on YM2612 voices, tune over a
// stride bass and off-beat chords.
#include "model/instruments/GeneratorType.h"
#include "model/song/InstrumentChannel.h"
#include "scripts/demosongs/DemoSongBuilder.h"
#include "scripts/demosongs/DemoSongs.h"
#include "scripts/demosongs/Score.h"

namespace ostra::demosongs {

namespace {

// Sixteenths in 2/4. Tied notes run over the bar line, so not every bar is
// marked.
constexpr const char* Tune =
    "r/6 D5/1 D#5/1 | "
    "E5/1 C6/2 E5/1 C6/2 E5/1 C6/5 C6/1 D6/1 D#6/1 E6/1 | "
    "C6/1 D6/1 E6/2 B5/1 D6/2 C6/5 r/2 D5/1 D#5/1 | "
    "E5/1 C6/2 E5/1 C6/2 E5/1 C6/5 A5/1 G5/1 F#5/1 A5/1 | "
    "C6/1 E6/2 D6/1 C6/1 A5/1 D6/8 D5/1 D#5/1 | "
    "E5/1 C6/2 E5/1 C6/2 E5/1 C6/5 C6/1 D6/1 D#6/1 E6/1 | "
    "C6/1 D6/1 E6/2 B5/1 D6/2 C6/8 r/1";

// Stride: the bass on the beats, the chord between them.
std::string Stride(const char* low, const char* high) { return std::string(low) + "/2 r/2 " + high + "/2 r/2"; }
std::string OffBeat(const char* chord) { return std::string("r/2 ") + chord + "/2 r/2 " + chord + "/2"; }

constexpr const char* C = "E4+G4+C5";
constexpr const char* G = "D4+G4+B4";
constexpr const char* G7 = "D4+F4+B4";
constexpr const char* D7 = "D4+F#4+C5";

} // namespace

void WriteTheEntertainer(Project& project)
{
    DemoSongBuilder song(project, {"TheEntertainer", 84.0f, TimeSignature(2, 4), 13, 0});

    // The FM voices are levelled by their channels' volumes.
    Instrument* lead = song.AddInstrument("Lead");
    song.AddGenerator(lead, GeneratorType::YM2612FM, 1.0f);
    song.AddPart("Tune", lead, Tune, DemoSongBuilder::Sixteenth)->SetVolume(0.28f);

    // One chord and its bass notes per bar: C C G C C D7 G G7 C C G C, after
    // the up-beat bar.
    struct Bar {
        const char* chord;
        const char* low;
        const char* high;
    };
    const Bar bars[] = {{C, "C3", "G2"},  {C, "C3", "G2"},  {G, "G2", "D3"},  {C, "C3", "G2"},
                        {C, "C3", "G2"},  {D7, "D3", "A2"}, {G, "G2", "D3"},  {G7, "G2", "D3"},
                        {C, "C3", "G2"},  {C, "C3", "G2"},  {G, "G2", "D3"},  {C, "C3", "G2"}};
    std::string bass = "r/8";
    std::string chords = "r/8";
    for (const Bar& bar : bars) {
        bass += " | " + Stride(bar.low, bar.high);
        chords += " | " + OffBeat(bar.chord);
    }

    Instrument* low = song.AddInstrument("Bass");
    song.AddGenerator(low, GeneratorType::YM2612FM, 1.0f);
    song.AddPart("Bass", low, bass, DemoSongBuilder::Sixteenth)->SetVolume(0.22f);

    Instrument* comp = song.AddInstrument("Chords");
    song.AddGenerator(comp, GeneratorType::YM2612FM, 1.0f);
    InstrumentChannel* chordChannel = song.AddPart("Chords", comp, chords, DemoSongBuilder::Sixteenth);
    chordChannel->SetPolyphony(3);
    chordChannel->SetVolume(0.08f);

    Instrument* noise = song.AddInstrument("Drums");
    song.AddGenerator(noise, GeneratorType::NesNoise, 0.4f, {0.0f, 0.06f, 0.0f, 0.02f});
    // The drums count the up-beat bar in.
    song.AddPart("Drums", noise, Repeat("E3/2 D#4/2 A#3/2 D#4/2", 13), DemoSongBuilder::Sixteenth);
}

} // namespace ostra::demosongs
