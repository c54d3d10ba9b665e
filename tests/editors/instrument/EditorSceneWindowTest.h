#pragma once
// A window test of one editor in the real studio, through the gallery's
// editor scene on a project written by editor_probe: the data folder and its
// settings, the project, the scene started on it, saves, screenshots and the
// frame handles the scene logs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include <unistd.h>

#include "render/types/Point.h"
#include "startup/ChildProcess.h"
#include "startup/StudioWindowSession.h"
#include "startup/X11Screenshot.h"

namespace ostra::testing {

class EditorSceneWindowTest : public ::testing::Test {
protected:
    // kind: the probe's command and the scene's editor kind.
    explicit EditorSceneWindowTest(std::string kind) : kind(std::move(kind)) {}

    void SetUp() override
    {
        using namespace std::chrono_literals;
        data = std::filesystem::temp_directory_path() / ("ostra-" + kind + "-editor-" + std::to_string(getpid()));
        // Saving keeps the undo history, so a step can be saved and then undone.
        WriteStudioSettings(data, "[General]\nShowTutorial=False\nClearUndoRedoOnSave=False\n");
        song = data / (kind + ".osp");
        ChildProcess probe(OSTRA_BINARY_DIR "/tests/editors/instrument/tools/editor_probe", {kind, song.string()},
                           Environment());
        ASSERT_EQ(probe.WaitForExit(30s), std::optional<int>(0)) << probe.Output();
    }
    void TearDown() override
    {
        studio.Stop();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }

    void StartGalleryScene()
    {
        ASSERT_NO_FATAL_FAILURE(
            studio.Start(OSTRA_BINARY_DIR "/ostra_gallery", {"editor", kind, song.string()}, data, song));
    }
    void Save(const std::filesystem::path& copyTo)
    {
        ASSERT_TRUE(studio.SaveWithCtrlS(song)) << "the program did not save";
        std::filesystem::copy_file(song, copyTo, std::filesystem::copy_options::overwrite_existing);
    }
    Screenshot Shot(const std::string& name)
    {
        Screenshot shot = CaptureWindow(studio.Window());
        EXPECT_TRUE(shot.SavePng(std::filesystem::path(OSTRA_BINARY_DIR) / name));
        return shot;
    }
    // The latest position the scene logged for each frame's bar top.
    std::map<int, Point> FrameHandles()
    {
        const std::string output = studio.Output();
        const std::regex line("handle: frame (\\d+) (-?\\d+),(-?\\d+)");
        std::map<int, Point> frames;
        for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
            frames[std::stoi((*it)[1])] = Point(std::stoi((*it)[2]), std::stoi((*it)[3]));
        return frames;
    }

    std::string kind;
    std::filesystem::path data;
    std::filesystem::path song;
    StudioWindowSession studio{std::chrono::milliseconds(300)};
};

} // namespace ostra::testing
