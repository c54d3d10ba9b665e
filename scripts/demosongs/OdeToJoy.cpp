// Ode to Joy (Beethoven): the whole tune, on a VRC7 patch over the YM2413's
// organ and bass patches.
#include "generators/ym/YM2413FMGeneratorBase.h"
#include "model/instruments/GeneratorType.h"
#include "scripts/demosongs/DemoSongBuilder.h"
#include "scripts/demosongs/DemoSongs.h"
#include "scripts/demosongs/Score.h"

namespace ostra::demosongs {

namespace {

// Eighths in 4/4.
constexpr const char* Line = "E5/2 E5/2 F5/2 G5/2 | G5/2 F5/2 E5/2 D5/2 | C5/2 C5/2 D5/2 E5/2";
// Four complete bars, unlike Line, which has three and gets its fourth where the parts are joined.
constexpr const char* Middle = "D5/2 D5/2 E5/2 C5/2 | D5/2 E5/1 F5/1 E5/2 C5/2 | D5/2 E5/1 F5/1 E5/2 D5/2 | "
                               "C5/2 D5/2 G4/4";
// Three bars like Line, so each part can add its own fourth bar to suit the cadence.
constexpr const char* HarmonyLine = "C4/8 | B3/8 | C4/8";
constexpr const char* BassLine = "C3/4 E3/4 | G2/4 B2/4 | C3/4 E3/4";

// The YM2413 and VRC7 preset patch numbers used here.
constexpr int32_t OrganPatch = 8;
constexpr int32_t AcousticBassPatch = 14;
// Counts in the VRC7's own preset list, which differs from the YM2413's, so the numbers cannot be
// swapped between the two kinds.
constexpr int32_t Vrc7LeadPatch = 2;

} // namespace

void WriteOdeToJoy(Project& project)
{
    DemoSongBuilder song(project, {"OdeToJoy", 112.0f, TimeSignature(4, 4), 16, 0});

    Instrument* lead = song.AddInstrument("Lead");
    // Takes the overload without an ADSR, since the patch's operators shape the volume. Both FM
    // kinds used here are cast to the same base class to reach SetPatch; the cast is unchecked, so
    // a new kind must derive from it too.
    static_cast<YM2413FMGeneratorBase*>(song.AddGenerator(lead, GeneratorType::NesVrc7, 0.73f))
        ->SetPatch(Vrc7LeadPatch);
    // (3 + 1) + (3 + 1) + 4 + (3 + 1) = 16 bars. The first ending stops on D5, the other two on
    // C5.
    song.AddPart("Tune", lead,
                 std::string(Line) + " | E5/3 D5/1 D5/4 | " + Line + " | D5/3 C5/1 C5/4 | " + Middle + " | " + Line +
                     " | D5/3 C5/1 C5/4",
                 DemoSongBuilder::Eighth);

    Instrument* organ = song.AddInstrument("Organ");
    static_cast<YM2413FMGeneratorBase*>(song.AddGenerator(organ, GeneratorType::YM2413FM, 0.76f))
        ->SetPatch(OrganPatch);
    // Follows the same 16-bar plan; the four bars written out after the second ending lie under
    // Middle.
    song.AddPart("Harmony", organ,
                 std::string(HarmonyLine) + " | B3/8 | " + HarmonyLine + " | B3/4 C4/4 | B3/4 C4/4 | B3/4 C4/4 | "
                     "B3/8 | C4/4 B3/4 | " + HarmonyLine + " | B3/4 C4/4",
                 DemoSongBuilder::Eighth);

    Instrument* bass = song.AddInstrument("Bass");
    static_cast<YM2413FMGeneratorBase*>(song.AddGenerator(bass, GeneratorType::YM2413FM, 0.73f))
        ->SetPatch(AcousticBassPatch);
    // "G2/4 G2/4" strikes the note twice in the bar, where a single "G2/8" would hold it.
    song.AddPart("Bass", bass,
                 std::string(BassLine) + " | G2/4 G2/4 | " + BassLine + " | G2/4 C3/4 | G2/4 C3/4 | G2/4 C3/4 | "
                     "G2/4 B2/4 | C3/4 G2/4 | " + BassLine + " | G2/4 C3/4",
                 DemoSongBuilder::Eighth);

    Instrument* noise = song.AddInstrument("Drums");
    song.AddGenerator(noise, GeneratorType::NesNoise, 0.4f, {0.0f, 0.08f, 0.0f, 0.02f});
    // 4 * 2 = 8 eighths, one 4/4 bar: E3 falls on beat one, A#3 on beat three and D#4 between
    // them.
    song.AddPart("Drums", noise, Repeat("E3/2 D#4/2 A#3/2 D#4/2", 16), DemoSongBuilder::Eighth);
}

} // namespace ostra::demosongs
