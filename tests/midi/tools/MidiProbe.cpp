// A test tool around the MIDI exchange:
//   midi_probe import IN.mid          prints the imported song as JSON
//   midi_probe roundtrip IN.mid OUT.mid   imports, then exports without mappings
//   midi_probe devices                lists the MIDI input devices
// A failure prints its text and exits with 1.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "generators/GeneratorKinds.h"
#include "midi/Midi.h"
#include "midi/MidiFileReader.h"
#include "midi/MidiFileWriter.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "platform/localization/Localization.h"
#include "tests/midi/SongJson.h"

namespace {

using ostra::testing::Json;

// Returns null after printing the reason, which main turns into exit code 1. Messages go to
// standard output, where a caller reading the tool's output finds them in place of the JSON.
std::unique_ptr<ostra::Project> Import(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cout << "Cannot open " << path << "\n";
        return nullptr;
    }
    std::string error;
    auto project = ostra::MidiFileReader().Load(in, error);
    if (!project)
        std::cout << error << "\n";
    return project;
}

// With no devices the loop adds nothing and the output is an empty array, still a success.
int Devices()
{
    ostra::Midi::Initialize();
    Json devices = Json::array();
    for (int32_t i = 0; i < ostra::Midi::InputCount(); ++i)
        devices.push_back(ostra::Midi::GetDeviceName(i));
    std::cout << devices.dump() << "\n";
    ostra::Midi::Shutdown();
    return 0;
}

int Usage()
{
    std::cout << "usage: midi_probe import IN.mid | roundtrip IN.mid OUT.mid | devices\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Has to come before the commands, which read args[0] unchecked.
    if (args.empty())
        return Usage();
    // The shared tables are set up once, before any command can build a project.
    ostra::Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    ostra::RegisterGeneratorKinds();
    ostra::ParameterInfo::Initialize();

    // Each command also checks its argument count; a known name with the wrong count falls through
    // to the usage text and exit code 1.
    if (args[0] == "devices" && args.size() == 1)
        return Devices();
    if (args[0] == "import" && args.size() == 2) {
        const auto project = Import(args[1]);
        if (!project)
            return 1;
        std::cout << ostra::testing::SongJson(*project, *project->Songs()[0]).dump() << "\n";
        return 0;
    }
    if (args[0] == "roundtrip" && args.size() == 3) {
        const auto project = Import(args[1]);
        if (!project)
            return 1;
        // Opening truncates the output file, so it waits until the import has succeeded: a bad
        // input leaves an existing file untouched, while a failed save may not.
        std::ofstream out(args[2], std::ios::binary);
        if (!ostra::MidiFileWriter().Save(*project, out, project->Songs()[0]->Id(), {})) {
            std::cout << "Cannot write " << args[2] << "\n";
            return 1;
        }
        return 0;
    }
    return Usage();
}
