/*
 * Runs the controller without a real window, sound card or dialog and records what it asks of
 * them. SetUp prepares the data folder, settings and scripted layers; a test then sets its answers
 * and calls Start, which installs the stream factory and settings writer before Initialize uses
 * them. The scripted answers are read at each request, so a test may change them between two
 * calls. TearDown destroys the controller while the layers are still in place.
 */
#pragma once
// The application controller on a fake window: scripted message boxes and
// file dialogs, output streams on manual devices (or none, as when the sound
// card cannot be opened), the settings file in a temporary data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainWindowFrame.h"
#include "app/OstraStudio.h"
#include "ostracore/binding/OstraCore.h"
#include "platform/audio/ManualAudioOutputDevice.h"
#include "platform/audio/WasapiAudioStream.h"
#include "platform/dialogs/FileDialogLayer.h"
#include "platform/os/MessageBox.h"
#include "platform/Platform.h"
#include "platform/settings/Settings.h"
#include "support/GeneratorKindsEnvironment.h"
#include "RootFixture.h"

namespace ostra::testing {

namespace fs = std::filesystem;

// Keeps titles in the order they were set and counts immediate renders instead of drawing. Both
// add up over repeated starts within one test.
class RecordingFrame : public MainWindowFrame {
public:
    void SetTitle(const std::string& title) override { titles.push_back(title); }
    void RenderFrameNow() override { renders++; }

    std::vector<std::string> titles;
    int renders = 0;
};

class ControllerTest : public ::testing::Test {
protected:
    enum class Streams { Manual, Failing };

    void SetUp() override
    {
        // A function-local static runs its initialiser once, so the core is initialised a single
        // time per process however many tests run.
        static const bool core = [] {
            OstraCore::Initialize();
            return true;
        }();
        (void)core;
        // mkdtemp replaces the XXXXXX in this very string, so afterwards `pattern` holds the
        // folder's real name.
        std::string pattern = (fs::temp_directory_path() / "ostra-app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        data = pattern;
        previousDataHome = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        // Set before the settings are touched, so that they resolve to the temporary folder and
        // not the user's own.
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        // The root container keeps its splitter positions in these.
        Settings::InitEditorSettings();
        // The settings are static and outlive a test, so those that steer start-up and saving are
        // put back to known values here.
        Settings::OpenLastProjectOnStart = true;
        Settings::LastProjectFileUri.clear();
        Settings::RewindAfterPlay = true;
        Settings::ClearUndoRedoOnSave = true;
        Settings::RecentFilesUris.clear();
        os::SetMessageBoxLayer([this](const MessageBoxRequest& request) {
            boxes.push_back(request);
            return boxAnswer;
        });
        os::SetFileDialogLayer([this](const FileDialogRequest& request) {
            fileRequests.push_back(request);
            return fileAnswer;
        });
    }

    void TearDown() override
    {
        // The controller goes first because the layers, the stream factory and the settings writer
        // call back into this fixture.
        app.reset();
        os::SetMessageBoxLayer({});
        os::SetFileDialogLayer({});
        // An empty value stands for "was not set", so the variable is removed again and not left
        // empty.
        if (previousDataHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", previousDataHome.c_str(), 1);
        std::error_code ignored;
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(data, ignored);
    }

    // Calling it again without app.reset() would construct the new controller while the old one
    // still exists, so tests that start repeatedly reset first.
    void Start(const std::string& file = {}, Streams streams = Streams::Manual)
    {
        app = std::make_unique<OstraStudio>();
        app->SetAudioStreamFactory([this, streams](int32_t rate, bool stereo, int32_t) {
            // Counts requests, including those answered with no stream: one failing start still
            // gives 3.
            streamsMade++;
            if (streams == Streams::Failing)
                return std::unique_ptr<WasapiAudioStream>();
            // Nothing is ever played: the device takes no frames.
            return WasapiAudioStream::Create(std::make_unique<ManualAudioOutputDevice>(2, 4096, 0), rate, stereo);
        });
        app->SetSettingsWriter([this] {
            const bool players = app->SongPlayer() || app->InstrumentPlayer() || app->SamplePlayer();
            const bool streams = app->SongStream() || app->InstrumentStream() || app->SampleStream();
            // Gives for example "project, players, streams". One remaining player or stream is
            // enough for its word to appear without "no".
            settingsWrites.push_back(std::string(app->Project() ? "project" : "no project") +
                                     (players ? ", players" : ", no players") +
                                     (streams ? ", streams" : ", no streams"));
        });
        scene.window.SetApp(app.get());
        app->Initialize(scene.window, frame, file);
    }


    std::string ReadFile(const fs::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path data;
    std::string previousDataHome;
    RootScene scene;
    RecordingFrame frame;
    std::unique_ptr<OstraStudio> app;
    std::vector<MessageBoxRequest> boxes;
    // Unless a test says otherwise, a question is answered with Cancel.
    DialogResult boxAnswer = DialogResult::Cancel;
    std::vector<FileDialogRequest> fileRequests;
    // No value means that the file dialog was cancelled.
    std::optional<std::vector<std::string>> fileAnswer;
    int streamsMade = 0;
    // What the controller held each time it wrote the settings file.
    std::vector<std::string> settingsWrites;
};

} // namespace ostra::testing
