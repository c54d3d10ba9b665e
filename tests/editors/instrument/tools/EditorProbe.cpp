// editor_probe: writes the small projects the envelope editor tests open,
// and prints the envelopes of a project file as JSON, for checks from
// outside the program. A test tool, not part of the studio.
//
//   editor_probe adsr OUT.osp   a square voice whose "Envelope" is an ADSR
//                               (attack 0.1 s, hold 0, decay 0.2 s, sustain
//                               0.5, release 0.3 s), 120 BPM, one 2 s note
//   editor_probe curve OUT.osp  the same voice whose "Envelope" is a curve of
//                               the same shape: 0.6 s long, up to 1 at 0.1 s,
//                               down to 0.5 at 0.3 s, straight segments, the
//                               release at 0.5
//   editor_probe sequence OUT.osp  the same voice with a 16-step sequence
//                               on "Pan", from -1 to 1
//   editor_probe wavetable OUT.osp  a "Waves" instrument whose wave-table
//                               voice holds 4 waves of 32 frames, each a
//                               ramp from 0 to 248 in steps of 8
//   editor_probe sample IN.wav OUT.osp  a "Sampler" instrument whose PCM
//                               voice maps the imported file at key 60
//   editor_probe samplemap OUT.osp  the same voice with three samples made
//                               in code (0.25 s sines) at keys 60, 118, 119
//   editor_probe dump IN.osp    {"hash": ..., "envelopes": [...], "tables": [...],
//                               "samples": [...], "maps": [...]}
//
// Each project kind is one row of the table below. Exit code 0 on success,
// 1 on any failure (message on standard error).
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "generators/GeneratorKinds.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/CurveEnvelopeBase.h"
#include "model/envelopes/Envelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/envelopes/EnvelopeUnits.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "model/samples/SampleMap.h"
#include "model/samples/WaveTable.h"
#include "model/samples/WaveTableSet.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/instruments/IWaveTableGenerator.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "platform/PlatformFile.h"
#include "platform/localization/Localization.h"

namespace {

using ostra::Envelope;
using ostra::Generator;
using ostra::Project;
using Json = nlohmann::json;

// Two seconds at 120 BPM are four beats, and at 96 ticks to the beat that makes 384 ticks. The
// number holds only for that tempo, which LeadWithOneNote sets on the master channel before it
// adds the note.
constexpr int32_t TwoSecondsAt120Bpm = 4 * 96;

// Returns the exit code as well as printing, so a failing branch in main or Dump can end with
// "return Fail(...)". The message goes to standard error, which keeps standard output free for the
// JSON of the dump command.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "editor_probe: %s\n", message.c_str());
    return 1;
}

// 120 BPM, two bars, a "Lead" instrument with one square voice on a "Lead"
// channel that plays one 2 s note from the start.
Generator& LeadWithOneNote(Project& project)
{
    // The index is not checked, so the project must already hold a song. The projects main passes
    // in are built with Project(true).
    ostra::Song& song = *project.Songs()[0];
    song.SetLengthInBars(2);
    song.GetMasterChannel()->SetBpm(120.0f);
    ostra::Instrument* lead = project.CreateInstrument("Lead");
    Generator* square = lead->CreateGenerator(ostra::GeneratorType::Square);
    // The downcast holds because the channel was asked for as an Instrument channel in the same
    // call. Change one and the other has to follow.
    auto* channel = static_cast<ostra::InstrumentChannel*>(song.CreateChannel(ostra::ChannelType::Instrument, "Lead", lead));
    // Takes the channel's first track if it was created with one and makes a track only otherwise,
    // so the note does not end up on a second track beside an empty one.
    ostra::PianoRollTrack* track = channel->Tracks().empty() ? channel->CreatePianoRollTrack()
                                                             : channel->Tracks()[0]->AsPianoRoll();
    ostra::PianoRollPattern* pattern = track->CreatePianoRollPattern();
    // The note starts at tick 0 and its unique_ptr is handed over to the pattern, so nothing here
    // may keep using it.
    pattern->AddNote(std::make_unique<ostra::Note>(60, 0, TwoSecondsAt120Bpm));
    track->CreatePatternInstance(pattern, 0, 1);
    return *square;
}

// The envelope of `param`, of the given kind, pinned so that the parameter
// panel embeds its compact editor.
Envelope& EnvelopeOfKind(Generator& generator, int32_t param, int32_t kind)
{
    // The result of Find is dereferenced at once, so `param` must be a parameter this generator
    // really has.
    const ostra::ParameterInfo& description = *generator.Parameters().Find(param);
    Envelope* envelope = generator.FindParamEnvelope(param);
    // An envelope that already has the wanted kind is reused as it is, with whatever settings it
    // holds. Callers static_cast the result to the concrete class, and this test on the type name
    // is what makes that cast valid.
    if (!envelope || envelope->TypeName() != kind) {
        // The envelope of the wrong kind goes first, so the parameter is not left with two
        // envelopes once the new one is made.
        if (envelope)
            generator.RemoveEnvelope(param);
        envelope = generator.CreateEnvelope(kind, description, true);
    }
    envelope->SetPinned(true);
    return *envelope;
}

void WriteAdsr(Project& project)
{
    Generator& square = LeadWithOneNote(project);
    auto& adsr = static_cast<ostra::AdsrEnvelope&>(
        EnvelopeOfKind(square, ostra::GeneratorParameters::Envelope, ostra::EnvelopeType::Adsr));
    // The times add up to the curve that WriteCurve draws: the peak at 0.1 s, the sustain level at
    // 0.1 + 0 + 0.2 = 0.3 s, and 0.3 s of release. The note lasts 2 s, so it holds the sustain
    // level for about 1.7 s before the release begins.
    adsr.SetAttackTime(0.1f);
    adsr.SetHoldTime(0.0f);
    adsr.SetDecayTime(0.2f);
    adsr.SetSustainGain(0.5f);
    adsr.SetReleaseTime(0.3f);
    adsr.MarkCustomPreset();
}

void WriteCurve(Project& project)
{
    // The whole length, 0.1 s attack + 0.2 s decay + 0.3 s release. Vertex positions are fractions
    // of it, so each time below is divided by this constant.
    constexpr float Seconds = 0.6f;
    Generator& square = LeadWithOneNote(project);
    auto& curve = static_cast<ostra::CurveEnvelope&>(
        EnvelopeOfKind(square, ostra::GeneratorParameters::Envelope, ostra::EnvelopeType::CustomCurve));
    curve.SetUnits(ostra::EnvelopeUnits::Seconds);
    curve.SetTimeDuration(Seconds);
    ostra::Curve& shape = curve.GetCurve();
    // Drops any vertices the envelope already holds, so the shape is made of exactly the four
    // added below.
    shape.Clear();
    shape.SetSmoothStep(false);
    shape.AddVertex({0.0f, 0.0f}, 0.0f);
    // 0.1 / 0.6 is about 0.167 and, for the next vertex, 0.3 / 0.6 = 0.5. The vertices are added
    // from left to right, from x = 0 to x = 1.
    shape.AddVertex({0.1f / Seconds, 1.0f}, 0.0f);
    shape.AddVertex({0.3f / Seconds, 0.5f}, 0.0f);
    shape.AddVertex({1.0f, 0.0f}, 0.0f);
    // The release sits on the third vertex, x = 0.5, where the curve has come down to the sustain
    // level. Both are written as 0.3 / Seconds, so they stay together if the length changes.
    curve.SetLoopAndRelease(-1.0f, 0.3f / Seconds);
    curve.MarkCustomPreset();
}

void WriteSequence(Project& project)
{
    constexpr int Steps = 16;
    Generator& square = LeadWithOneNote(project);
    auto& sequence = static_cast<ostra::SequenceEnvelope&>(
        EnvelopeOfKind(square, ostra::GeneratorParameters::Pan, ostra::EnvelopeType::Sequence));
    sequence.MarkCustomPreset();
    // The length has to be set before the loop, which writes by index and relies on 16 values
    // being there.
    sequence.SetLength(Steps);
    // Dividing by Steps - 1 makes the ramp reach both ends: step 0 gives -1 and step 15 gives -1 +
    // 2 * 15 / 15 = 1. Neighbours differ by 2 / 15, so no step is exactly 0; steps 7 and 8 are
    // about -0.067 and 0.067.
    for (int i = 0; i < Steps; i++)
        sequence.Values()[size_t(i)] = -1.0f + 2.0f * float(i) / float(Steps - 1);
}

void WriteWaveTable(Project& project)
{
    ostra::Instrument* waves = project.CreateInstrument("Waves");
    Generator* generator = waves->CreateGenerator(ostra::GeneratorType::WaveTable);
    // The cast is to a reference, so a generator without this interface throws std::bad_cast here
    // instead of yielding a null pointer.
    ostra::WaveTableSet& set = *dynamic_cast<ostra::IWaveTableGenerator&>(*generator).WaveTableSet();
    set.SetWaveSize(32);
    set.SetWaveCount(0, 4);
    // Taken after the wave size and count are set, so that it covers all 4 * 32 = 128 frames. A
    // span taken earlier would not follow a change of size.
    const std::span<int16_t> data = set.Table0()->Span();
    // The remainder is taken before the multiplication, so the ramp restarts with each wave: frame
    // 31 gets 31 * 8 = 248 and frame 32 gets 0 again.
    for (size_t i = 0; i < data.size(); i++)
        data[i] = int16_t(i % 32 * 8);
    set.Table0()->MarkCustomPreset();
}

// Each call adds another "Sampler" instrument with its own map, so a writer calls it once and
// keeps the reference for all its samples.
ostra::SampleMap& SamplerMap(Project& project)
{
    ostra::Instrument* sampler = project.CreateInstrument("Sampler");
    Generator* pcm = sampler->CreateGenerator(ostra::GeneratorType::Pcm);
    return *dynamic_cast<ostra::ISampleMapGenerator&>(*pcm).SampleMap();
}

// Imported as the project explorer imports a file, so the sample is the one
// a user would get.
bool WriteSample(Project& project, const std::string& wav)
{
    // A null file and, further down, a null sample both end in false, which main reports as
    // "cannot import".
    std::unique_ptr<ostra::PlatformFile> file = ostra::PlatformFile::FromUri(wav, false);
    if (!file)
        return false;
    bool changed = false;
    ostra::Sample* sample = ostra::Sample::CreateFromFile(project, *file, changed);
    if (!sample)
        return false;
    // The instrument is made only after the import has succeeded, and the sample is mapped at key
    // 60.
    SamplerMap(project).MapSample(60, sample);
    return true;
}

// Mono sine at half of full scale, starting at phase 0.
std::vector<float> Sine(double hz, int rate, double seconds)
{
    // The product is a double and the cast drops any fraction; 44100 * 0.25 gives 11025 samples
    // exactly.
    std::vector<float> pcm(size_t(rate * seconds));
    for (size_t i = 0; i < pcm.size(); i++)
        pcm[i] = 0.5f * float(std::sin(6.283185307179586 * hz * double(i) / rate));
    return pcm;
}

void WriteSampleMap(Project& project)
{
    ostra::SampleMap& map = SamplerMap(project);
    // Keys 118 and 119 are direct neighbours while 60 lies far from both, so the map has entries
    // with a wide gap between them and entries with none.
    const int keys[] = {60, 118, 119};
    for (int key : keys) {
        // Equal temperament with key 69 at 440 Hz: key 60 gives about 261.6 Hz, 118 about 7459 Hz
        // and 119 about 7902 Hz. All three stay well below 22050 Hz, half the sample rate, so the
        // sines do not alias.
        const double hz = 440.0 * std::pow(2.0, (key - 69) / 12.0);
        auto data = std::make_unique<ostra::PcmFloatSampleData>(true, 44100, Sine(hz, 44100, 0.25), std::nullopt);
        map.MapSample(key, project.CreateSample("Key " + std::to_string(key), std::move(data), "", ""));
    }
}

// One row for a command that needs nothing but an output path. The writer only fills the project
// it is given; main creates that project and saves it. A writer has no way to report failure,
// which is why "sample", whose import can fail, is a branch of its own in main.
struct ProjectKind {
    std::string_view name;
    std::function<void(Project&)> write;
};

// main takes the first row whose name matches, so names must be unique. It tests for "dump" and
// "sample" before it looks here, so a row with either name would not be reached. The usage text in
// main lists the commands separately and has to be extended along with this table.
const ProjectKind Kinds[] = {
    {"adsr", WriteAdsr},
    {"curve", WriteCurve},
    {"sequence", WriteSequence},
    {"wavetable", WriteWaveTable},
    {"samplemap", WriteSampleMap},
};

// In the order of the envelope kind table.
const char* const KindNames[ostra::EnvelopeType::Count] = {"Adsr", "Curve", "Sequence"};

Json CurveOf(const ostra::CurveEnvelopeBase& envelope)
{
    Json vertices = Json::array();
    // Each vertex becomes a two-element array [x, y], because a braced pair that starts with a
    // number, not a string, is read as an array by the JSON library.
    for (const ostra::PointF& v : envelope.GetCurve().Vertices())
        vertices.push_back({v.x, v.y});
    return {{"vertices", vertices}, {"powers", envelope.GetCurve().Powers()}};
}

// Writes the fields that envelopes share, then adds a block for each concrete type the object
// turns out to be. The casts are separate tests, not alternatives, so one envelope can get both
// "curve" with its vertices and a block with the settings of its own kind.
Json Describe(const Envelope& envelope)
{
    // An envelope without a controller reports -1, and one without a parameter an empty name. The
    // parameter name is the localized one, so it depends on the language main loads. The kind is
    // looked up by index, so KindNames has to keep the order GetIndexForName uses.
    Json out{{"id", envelope.Id()},
             {"controller", envelope.ParameterController() ? envelope.ParameterController()->Id() : -1},
             {"parameter", envelope.Parameter() ? envelope.Parameter()->LocalizedName() : std::string()},
             {"kind", KindNames[ostra::EnvelopeType::GetIndexForName(envelope.TypeName())]},
             {"delay", envelope.DelayTime()},
             {"pinned", envelope.Pinned()},
             {"loop", envelope.Loop()},
             {"release", envelope.Release()}};
    if (const auto* curve = dynamic_cast<const ostra::CurveEnvelopeBase*>(&envelope))
        out["curve"] = CurveOf(*curve);
    if (const auto* adsr = dynamic_cast<const ostra::AdsrEnvelope*>(&envelope))
        out["adsr"] = {{"attack", adsr->AttackTime()}, {"hold", adsr->HoldTime()},   {"decay", adsr->DecayTime()},
                       {"sustain", adsr->SustainGain()}, {"release", adsr->ReleaseTime()}, {"preset", adsr->Preset()}};
    if (const auto* curve = dynamic_cast<const ostra::CurveEnvelope*>(&envelope))
        out["curveEnvelope"] = {{"grid", curve->GridX()}, {"units", curve->Units()},
                                {"seconds", curve->TimeDuration()}, {"preset", curve->Preset()}};
    if (const auto* sequence = dynamic_cast<const ostra::SequenceEnvelope*>(&envelope))
        out["sequence"] = {{"values", sequence->Values()}, {"rate", sequence->AdvanceRate()},
                           {"mode", sequence->Mode()}, {"preset", sequence->Preset()}};
    return out;
}

// Serializes the project into a buffer that yields a hash, so the number covers what Serialize
// writes. Two dumps can be compared by it without going through their fields.
int32_t HashOf(Project& project)
{
    ostra::ProjectHashBuffer hash;
    project.Serialize(hash);
    return hash.Hash();
}

Json SamplesOf(const Project& project)
{
    Json samples = Json::array();
    for (const auto& sample : project.Samples()) {
        // Either kind of data can be missing. Without source data the rate, channels and length
        // are 0; without target data the format is -1 and the target channels are 0.
        const ostra::SampleData* source = sample->SourceData();
        const ostra::SampleData* target = sample->TargetData();
        samples.push_back({{"id", sample->Id()},
                           {"name", sample->Name()},
                           {"rate", source ? source->SampleRate() : 0.0f},
                           {"channels", source ? source->NumChannels() : 0},
                           {"length", source ? source->NumSamples() : 0},
                           {"trimMin", sample->TrimMin()},
                           {"trimMax", sample->TrimMax()},
                           {"loop", sample->LoopPoint()},
                           {"format", target ? ostra::SampleFormat::GetIndexForName(target->FormatName()) : -1},
                           {"targetChannels", target ? target->NumChannels() : 0}});
    }
    return samples;
}

// Finds the maps by asking each generator whether it implements the sample map interface.
// Generators that do not, or that return no map, add nothing to the list.
Json MapsOf(const Project& project)
{
    Json maps = Json::array();
    for (const auto& instrument : project.Instruments())
        for (const auto& generator : instrument->Generators())
            if (const auto* owner = dynamic_cast<const ostra::ISampleMapGenerator*>(generator.get()))
                if (const ostra::SampleMap* map = owner->SampleMap()) {
                    // Started afresh for each map. An entry that has no sample is still listed,
                    // with -1 as its sample id.
                    Json entries = Json::array();
                    for (const auto& entry : map->Entries())
                        entries.push_back({{"key", entry->RootKey()},
                                           {"low", entry->LowKey()},
                                           {"high", entry->HighKey()},
                                           {"sample", entry->Sample() ? entry->Sample()->Id() : -1}});
                    maps.push_back({{"id", map->Id()}, {"entries", entries}});
                }
    return maps;
}

int Dump(const std::string& path)
{
    std::string error;
    // On failure the pointer is null and `error` carries the reason into the message.
    std::unique_ptr<Project> project = ostra::ProjectFile::Load(path, error);
    if (!project)
        return Fail("cannot load " + path + ": " + error);
    // One flat list: first the envelopes of all instruments' generators, then those of the songs'
    // channels. An entry does not name its list, but its controller id tells where it belongs.
    Json envelopes = Json::array();
    for (const auto& instrument : project->Instruments())
        for (const auto& generator : instrument->Generators())
            for (const auto& envelope : generator->Envelopes())
                envelopes.push_back(Describe(*envelope));
    for (const auto& song : project->Songs())
        for (const auto& channel : song->Channels())
            for (const auto& envelope : channel->Envelopes())
                envelopes.push_back(Describe(*envelope));
    // Also flat, with table 0 of a set before table 1. A table pointer that is null is skipped, so
    // a set can add fewer than two entries.
    Json tables = Json::array();
    for (const auto& instrument : project->Instruments())
        for (const auto& generator : instrument->Generators())
            if (const auto* waves = dynamic_cast<const ostra::IWaveTableGenerator*>(generator.get()))
                if (const ostra::WaveTableSet* set = waves->WaveTableSet())
                    for (const ostra::WaveTable* table : {set->Table0(), set->Table1()})
                        if (table)
                            tables.push_back({{"id", table->Id()},
                                              {"waveSize", table->WaveSize()},
                                              {"waveCount", table->WaveCount()},
                                              {"loop", table->Loop()},
                                              {"release", table->Release()},
                                              {"data", std::vector<int16_t>(table->Span().begin(), table->Span().end())}});
    const Json out{{"hash", HashOf(*project)}, {"envelopes", envelopes}, {"tables", tables},
                   {"samples", SamplesOf(*project)}, {"maps", MapsOf(*project)}};
    // Printed in one go when everything has been gathered, so a project that fails to load leaves
    // standard output empty.
    std::printf("%s\n", out.dump(2).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Fail("usage: editor_probe <adsr|curve|sequence|wavetable|samplemap|dump> <file.osp>"
                    " | sample IN.wav OUT.osp");
    // Both set-ups come before any project is made or loaded, since the writers create generators
    // by type and the dump asks for localized names. The texts are read from the source tree named
    // at build time, so that tree must be there when the tool runs.
    ostra::Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    ostra::RegisterGeneratorKinds();
    // For "dump" and "sample" this path is the input; for the table's commands it is the output.
    const std::string command = argv[1], path = argv[2];
    if (command == "dump")
        return Dump(path);
    if (command == "sample") {
        // The first check only guarantees one path, and this command reads a second.
        if (argc < 4)
            return Fail("usage: editor_probe sample IN.wav OUT.osp");
        Project project(true);
        // Returns before saving, so a failed import writes no project file.
        if (!WriteSample(project, path))
            return Fail("cannot import " + path);
        return ostra::ProjectFile::Save(project, argv[3]) ? 0 : Fail(std::string("cannot write ") + argv[3]);
    }
    for (const ProjectKind& kind : Kinds) {
        if (kind.name != command)
            continue;
        Project project(true);
        kind.write(project);
        return ostra::ProjectFile::Save(project, path) ? 0 : Fail("cannot write " + path);
    }
    // Reached only when no row matched, so an unknown command creates no file.
    return Fail("unknown command " + command);
}
