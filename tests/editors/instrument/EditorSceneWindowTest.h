#pragma once
// A window test of one editor in the real studio, through the gallery's
// editor scene on a project written by editor_probe: the data folder and its
// settings, the project, the scene started on it, saves, screenshots and the
// handles the scene logs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "render/types/Point.h"
#include "startup/ChildProcess.h"
#include "startup/ProjectWindowTest.h"
#include "startup/StudioWindowSession.h"
#include "startup/X11Screenshot.h"

namespace ostra::testing {

class EditorSceneWindowTest : public ProjectWindowTest {
protected:
    // kind: the probe's command and the scene's editor kind.
    explicit EditorSceneWindowTest(std::string kind, KeyDelivery keys = KeyDelivery::ToWindow)
        : ProjectWindowTest(kind + "-editor", std::chrono::milliseconds(300), keys), kind(std::move(kind))
    {
    }

    void SetUp() override
    {
        ProjectWindowTest::SetUp();
        // Saving keeps the undo history, so a step can be saved and then undone.
        WriteStudioSettings(data, "[General]\nShowTutorial=False\nClearUndoRedoOnSave=False\n");
        song = data / (kind + ".osp");
        ASSERT_NO_FATAL_FAILURE(WriteProject());
    }

    // Writes the song the scene opens; a test whose project needs more than
    // the probe's kind alone writes its own.
    virtual void WriteProject() { ASSERT_NO_FATAL_FAILURE(RunProbe({kind, song.string()})); }
    // editor_probe's output and exit status (-1 when it did not end).
    std::pair<std::string, int> Probe(const std::vector<std::string>& arguments)
    {
        ChildProcess probe(OSTRA_BINARY_DIR "/tests/editors/instrument/tools/editor_probe", arguments,
                           Environment());
        const std::optional<int> status = probe.WaitForExit(std::chrono::seconds(30));
        return {probe.Output(), status.value_or(-1)};
    }
    void RunProbe(const std::vector<std::string>& arguments)
    {
        const auto [output, status] = Probe(arguments);
        ASSERT_EQ(status, 0) << output;
    }

    // scene: the editor kind the scene opens, by default the probe's.
    void StartGalleryScene(const std::string& scene = {})
    {
        ASSERT_NO_FATAL_FAILURE(studio.Start(OSTRA_BINARY_DIR "/ostra_gallery",
                                             {"editor", scene.empty() ? kind : scene, song.string()}, data, song));
    }
    // Whether the program logged the text `count` times within ten seconds.
    bool WaitForLog(const std::string& text, size_t count = 1)
    {
        for (int i = 0; i < 100; i++) {
            if (studio.Occurrences(text) >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    Screenshot Shot(const std::string& name)
    {
        Screenshot shot = CaptureWindow(studio.Window());
        EXPECT_FALSE(shot.Empty());
        EXPECT_TRUE(shot.SavePng(std::filesystem::path(OSTRA_BINARY_DIR) / name));
        return shot;
    }
    // The latest position the scene logged for each index of a kind of
    // handle ("handle: <what> <index> <x>,<y>").
    std::map<int, Point> Handles(const std::string& what)
    {
        const std::string output = studio.Output();
        const std::regex line("handle: " + what + " (\\d+) (-?\\d+),(-?\\d+)");
        std::map<int, Point> handles;
        for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
            handles[std::stoi((*it)[1])] = Point(std::stoi((*it)[2]), std::stoi((*it)[3]));
        return handles;
    }
    // Each frame's bar top.
    std::map<int, Point> FrameHandles() { return Handles("frame"); }

    std::string kind;
};

} // namespace ostra::testing
