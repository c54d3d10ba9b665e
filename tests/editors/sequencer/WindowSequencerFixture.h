#pragma once
// The real program on a copy of the first demo song under Xvfb, for the
// sequencer's window tests: the song, its settings, the session that drives
// the program, and the pixels of its screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "model/project/ProjectFile.h"
#include "model/project/Project.h"
#include "model/song/Channel.h"
#include "model/song/Song.h"
#include "render/Theme.h"
#include "tests/editors/sequencer/SequencerHeaderTop.h"
#include "startup/ProjectWindowTest.h"
#include "startup/ScreenshotColors.h"
#include "startup/StudioWindowSession.h"
#include "startup/X11Screenshot.h"

namespace ostra::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Opaque blend of a colour at an alpha over a background.
inline Color Over(Color top, int alpha, Color under)
{
    auto mix = [alpha](int t, int u) { return (t * alpha + u * (255 - alpha) + 127) / 255; };
    return Color(mix(top.R(), under.R()), mix(top.G(), under.G()), mix(top.B(), under.B()));
}

// Pure white pixels right of the headers and below the ruler: only the
// outlines of selected blocks are drawn in white there.
inline int WhitePixels(const Screenshot& shot, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++)
            count += Near(PixelAt(shot, x, y), Color(255, 255, 255), 0) ? 1 : 0;
    return count;
}

class WindowSequencerFixture : public ProjectWindowTest {
protected:
    WindowSequencerFixture() : ProjectWindowTest("sequencer", std::chrono::milliseconds(400)) {}

    void SetUp() override
    {
        ProjectWindowTest::SetUp();
        // A copy, so a save from the program under test (the close question,
        // auto-save) cannot change the demo song the build embeds.
        const fs::path demo = fs::path(OSTRA_BINARY_DIR) / "DemoSongs" / "MountainKing.osp";
        ASSERT_TRUE(fs::exists(demo)) << demo;
        song = data / demo.filename();
        fs::copy_file(demo, song, fs::copy_options::overwrite_existing);
        std::string error;
        project = ProjectFile::Load(song.string(), error);
        ASSERT_NE(project, nullptr) << error;
    }
    // The settings file the program starts with: no tour over the window.
    void WriteSettings(const std::string& sequencerSection = {})
    {
        WriteStudioSettings(data, "[General]\nShowTutorial=False\n" +
                                      (sequencerSection.empty() ? "" : "[Sequencer]\n" + sequencerSection));
    }

    // The program on the copied song, with the settings written before, until
    // its window is shown.
    void StartProgram()
    {
        WithoutHelperPrograms();
        ASSERT_NO_FATAL_FAILURE(StartStudio());
    }

    // The sequencer's rows of the song: a channel without tracks keeps one.
    int SongRows() const
    {
        int rows = 0;
        for (const auto& channel : project->Songs().front()->Channels())
            rows += std::max<int>(1, int(channel->Tracks().size()));
        return rows;
    }

    std::unique_ptr<Project> project;
};

} // namespace ostra::testing
