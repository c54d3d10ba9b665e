// Writes one demo song as a project file, with the program's own model and
// file code, so the embedded demos always load in the current format.
//
//     ostra_demosongs <Name> <out.osp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "generators/GeneratorKinds.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "platform/localization/Localization.h"
#include "scripts/demosongs/DemoSongs.h"

namespace {

// What the program's start-up does before any project exists.
void StartModel()
{
    ostra::Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    ostra::RegisterGeneratorKinds();
    ostra::ParameterInfo::Initialize();
}

const ostra::demosongs::DemoSong* FindSong(const char* name)
{
    for (const ostra::demosongs::DemoSong& song : ostra::demosongs::AllDemoSongs())
        if (std::strcmp(song.name, name) == 0)
            return &song;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ostra_demosongs <Name> <out.osp>\n");
        return 2;
    }
    const ostra::demosongs::DemoSong* song = FindSong(argv[1]);
    if (!song) {
        std::fprintf(stderr, "ostra_demosongs: no demo song named %s\n", argv[1]);
        return 2;
    }
    try {
        StartModel();
        ostra::Project project(true);
        song->write(project);
        if (!ostra::ProjectFile::Save(project, argv[2])) {
            std::fprintf(stderr, "ostra_demosongs: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ostra_demosongs: %s: %s\n", argv[1], error.what());
        return 1;
    }
    return 0;
}
