#pragma once
// A window test of the real program on a project of the test's own: a data
// folder of its own (with an empty folder for helper programs), the session
// that drives the program, its saves copied aside, and the folder gone
// afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "startup/StudioWindowSession.h"

namespace ostra::testing {

class ProjectWindowTest : public ::testing::Test {
protected:
    // folder: names the data folder; settle: the session's wait after each input.
    ProjectWindowTest(std::string folder, std::chrono::milliseconds settle, KeyDelivery keys = KeyDelivery::ToWindow)
        : folder(std::move(folder)), studio(settle, keys)
    {
    }

    void SetUp() override
    {
        data = std::filesystem::temp_directory_path() / ("ostra-" + folder + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(data / "bin");
    }
    void TearDown() override
    {
        studio.Stop();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }

    // The program finds its helper programs (dialogs, shell open) only in
    // the system's folders and the data folder's empty bin.
    void WithoutHelperPrograms()
    {
        studio.ProgramEnvironment().Set("PATH", (data / "bin").string() + ":/usr/bin:/bin");
    }
    // The real program on the song, until its window shows.
    void StartStudio()
    {
        ASSERT_NO_FATAL_FAILURE(studio.Start(OSTRA_BINARY_DIR "/ostrastudio", {song.string()}, data, song));
    }
    // Ctrl+S, then the saved song copied aside.
    void Save(const std::filesystem::path& copyTo)
    {
        ASSERT_TRUE(studio.SaveWithCtrlS(song)) << "the program did not save";
        std::filesystem::copy_file(song, copyTo, std::filesystem::copy_options::overwrite_existing);
    }

    std::string folder;
    std::filesystem::path data;
    std::filesystem::path song;
    StudioWindowSession studio;
};

} // namespace ostra::testing
