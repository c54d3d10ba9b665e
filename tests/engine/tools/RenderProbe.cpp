// render_probe: renders a project file's song through the offline player
// into a 32-bit float stereo WAV at 48 kHz, for checks from outside the
// program. A test tool, not part of the studio.
//
//   render_probe <project.osp> <out.wav> [song index]
//
// Exit code 0 on success, 1 on any failure (message on standard error).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/players/SongTimeWalk.h"
#include "engine/players/WavPlayer.h"
#include "generators/GeneratorKinds.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/song/Song.h"
#include "ostracore/binding/OstraCore.h"
#include "platform/localization/Localization.h"
#include "platform/media/WaveFile.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFloatFormat = 3;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "render_probe: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Fail("usage: render_probe <project.osp> <out.wav> [song index]");
    const size_t songIndex = argc > 3 ? size_t(std::strtoul(argv[3], nullptr, 10)) : 0;

    ostra::Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    ostra::RegisterGeneratorKinds();
    ostra::RegisterSongTimeCacheWalk();
    ostra::OstraCore::Initialize();

    std::string error;
    std::unique_ptr<ostra::Project> project = ostra::ProjectFile::Load(argv[1], error);
    if (!project)
        return Fail("cannot load " + std::string(argv[1]) + ": " + error);
    if (songIndex >= project->Songs().size())
        return Fail("the project has no song " + std::to_string(songIndex));

    ostra::WavPlayer player(kRate, 1);
    std::optional<std::vector<float>> samples = player.GetSongSamples(project->Songs()[songIndex].get(), 0, nullptr);
    if (!samples)
        return Fail("the render was cancelled");

    std::ofstream out(argv[2], std::ios::binary);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(samples->data()),
                                         samples->size() * sizeof(float));
    if (!out || !ostra::WaveFile::SaveInternal(bytes, kFloatFormat, out, kRate, 2) || !out.flush())
        return Fail("cannot write " + std::string(argv[2]));
    return 0;
}
