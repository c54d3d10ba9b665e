// sf_probe: looks into sound-font banks from outside the program. A test
// tool, not part of the studio.
//
//   sf_probe list [FILE]
//       prints the presets of FILE (the built-in bank by default), one
//       "bank:program name" a line, in bank and program order
//   sf_probe render PRESET KEY VELOCITY SECONDS OUT.wav
//       renders one note of a preset of the built-in bank, held SECONDS,
//       through the offline player into a 32-bit float stereo WAV at 48 kHz
//
// Exit code 0 on success, 1 on any failure (message on standard error).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/players/WavPlayer.h"
#include "generators/GeneratorKinds.h"
#include "generators/soundfont/SoundFontGenerator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "ostracore/binding/OstraCore.h"
#include "platform/localization/Localization.h"
#include "platform/media/WaveFile.h"
#include "soundfont/SoundFontFile.h"
#include "soundfont/SoundFontManager.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFloatFormat = 3;
// 120 BPM at 96 ticks a quarter note.
constexpr double kTicksPerSecond = 192.0;

// Returns the exit code, so a caller can end with `return Fail(...)`.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "sf_probe: %s\n", message.c_str());
    return 1;
}

// Accepts the text only if all of it is one finite number. "12x" stops at the x, an empty text
// leaves `end` at its start, and "nan" or "inf" parse but are turned down by isfinite. Render
// relies on this, since NaN would pass each comparison of its range check.
bool ParseNumber(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(value);
}

int List(const char* path)
{
    ostra::SoundFontFile file;
    // A null path selects the built-in bank.
    const bool opened = path ? file.ParseFile(path)
                             : file.ParseResource(ostra::SoundFontManager::BuiltInSoundFontResourceName);
    if (!opened)
        return Fail(std::string("cannot read ") + (path ? path : "the built-in bank"));
    const auto& names = file.PresetNames();
    const auto& numbers = file.PresetBankAndIndices();
    // Names and numbers are parallel lists, and they are printed in the order the parser gives
    // them, without sorting here.
    for (size_t i = 0; i < names.size(); ++i)
        std::printf("%d:%d %s\n", numbers[i].first, numbers[i].second, names[i].c_str());
    return 0;
}

// Builds a project in memory with one instrument, one generator and a single note, renders it and
// writes the samples. The checks go from cheap to costly, and the output file is touched last.
int Render(const std::string& presetName, double key, double velocity, double seconds, const char* out)
{
    // Zero seconds is refused while 600 is allowed. A fractional key passes and is cut to a whole
    // number later, so 60.9 plays 60.
    if (key < 12 || key > 119 || velocity < 0 || velocity > 127 || seconds <= 0 || seconds > 600)
        return Fail("key 12..119, velocity 0..127 and seconds 0..600 expected");
    ostra::Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    // Kinds and core are set up before the project and player that use them.
    ostra::RegisterGeneratorKinds();
    ostra::OstraCore::Initialize();

    ostra::Project project(true);
    ostra::Song& song = *project.Songs()[0];
    ostra::Instrument* instrument = project.CreateInstrument("Probe");
    auto* generator =
        static_cast<ostra::SoundFontGenerator*>(instrument->CreateGenerator(ostra::GeneratorType::SoundFont));
    generator->SetPresetName(presetName);
    // The name is compared as well, so a preset other than the one asked for counts as a failure
    // and is not rendered in its place.
    if (!generator->Preset() || generator->PresetName() != presetName)
        return Fail("the built-in bank has no preset \"" + presetName + "\"");
    auto* channel =
        static_cast<ostra::InstrumentChannel*>(song.CreateChannel(ostra::ChannelType::Instrument, "Probe", instrument));
    song.GetMasterChannel()->SetBpm(120.0f);
    // Leaves at least two seconds after the note for its release: 1.5 s rounds up to 2 and gives
    // 4. The same number sets the length of the song and of the pattern instance in bars.
    const int32_t renderSeconds = int32_t(std::ceil(seconds)) + 2;
    song.SetLengthInBars(renderSeconds);
    ostra::PianoRollTrack* track = channel->Tracks()[0]->AsPianoRoll();
    ostra::PianoRollPattern* pattern = track->CreatePianoRollPattern();
    track->CreatePatternInstance(pattern, 0, renderSeconds);
    // Half a second gives 96 ticks. A very short note such as 0.001 s rounds to 0 ticks and is
    // raised to 1. The result is the note's index in the pattern.
    const int32_t index = pattern->CreateNote(int32_t(key), 0, std::max(1, int32_t(std::lround(seconds * kTicksPerSecond))));
    // Scales 0..127 to 0..1, so 64 becomes about 0.504.
    pattern->Notes()[size_t(index)]->SetParameterValue(ostra::GeneratorParameters::PerNoteVelocity,
                                                       ostra::ParameterValue(float(velocity / 127.0)));

    ostra::WavPlayer player(kRate, 1);
    std::optional<std::vector<float>> samples = player.GetSongSamples(&song, renderSeconds, nullptr);
    if (!samples)
        return Fail("the render was cancelled");
    // Opened only after the render has succeeded, so an earlier failure leaves an existing file as
    // it was.
    std::ofstream file(out, std::ios::binary);
    // A view of the float samples as bytes, without a copy; `samples` has to stay alive and
    // unchanged until they are written.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(samples->data()),
                                         samples->size() * sizeof(float));
    // The flush is part of the test, so that an error which shows only when buffered data is
    // written still reaches the exit code.
    if (!file || !ostra::WaveFile::SaveInternal(bytes, kFloatFormat, file, kRate, 2) || !file.flush())
        return Fail(std::string("cannot write ") + out);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    // With too many arguments, `list` falls through to the usage message at the end.
    if (command == "list" && argc <= 3)
        return List(argc == 3 ? argv[2] : nullptr);
    double key = 0, velocity = 0, seconds = 0;
    if (command == "render" && argc == 7) {
        if (!ParseNumber(argv[3], key) || !ParseNumber(argv[4], velocity) || !ParseNumber(argv[5], seconds))
            return Fail("KEY, VELOCITY and SECONDS must be numbers");
        return Render(argv[2], key, velocity, seconds, argv[6]);
    }
    return Fail("usage: sf_probe list [FILE] | sf_probe render PRESET KEY VELOCITY SECONDS OUT.wav");
}
