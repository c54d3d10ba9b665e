// The real application in the gallery's editor scene on the probe's
// wave-table project (4 waves of 32 frames, each a ramp): each frame is a
// bar whose top edge, in the instrument's colour, sits where the scene says
// its value is; a left stroke across frames draws them as one undo step,
// Ctrl+S saves the new values, and Ctrl+Z gives back the exact hash of the
// program's save before the stroke. The screenshots stay in the build tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "model/instruments/Generator.h"
#include "model/instruments/IWaveTableGenerator.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/samples/WaveTable.h"
#include "model/samples/WaveTableSet.h"
#include "render/types/Color.h"
#include "render/types/Point.h"
#include "render/types/Rectangle.h"
#include "startup/ChildProcess.h"
#include "startup/X11Screenshot.h"
#include "startup/X11Windows.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace ostra::testing {
namespace {

constexpr int Frames = 128;

Color PixelAt(const Screenshot& shot, Point p)
{
    const unsigned char* c = shot.At(p.x, p.y);
    return Color(c[0], c[1], c[2]);
}

bool Near(Color a, Color b, int tolerance)
{
    return std::abs(a.R() - b.R()) <= tolerance && std::abs(a.G() - b.G()) <= tolerance &&
           std::abs(a.B() - b.B()) <= tolerance;
}

std::unique_ptr<Project> Load(const fs::path& path)
{
    std::string error;
    std::unique_ptr<Project> project = ProjectFile::Load(path.string(), error);
    EXPECT_NE(project, nullptr) << error;
    return project;
}

int32_t HashOf(Project& project)
{
    ProjectHashBuffer hash;
    project.Serialize(hash);
    return hash.Hash();
}

const WaveTable& TableOf(const Project& project)
{
    const Generator& generator = *project.Instruments().front()->Generators().front();
    return *dynamic_cast<const IWaveTableGenerator&>(generator).WaveTableSet()->Table0();
}

class WindowWaveTableEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = fs::temp_directory_path() / ("ostra-wavetable-editor-" + std::to_string(getpid()));
        fs::create_directories(data / "OstraStudio");
        // Saving keeps the undo history, so a step can be saved and then undone.
        std::ofstream(data / "OstraStudio" / "OstraStudio.ini")
            << "[General]\nShowTutorial=False\nClearUndoRedoOnSave=False\n";
        song = data / "wavetable.osp";
        ChildProcess probe(OSTRA_BINARY_DIR "/tests/editors/instrument/tools/editor_probe",
                           {"wavetable", song.string()}, environment);
        ASSERT_EQ(probe.WaitForExit(30s), std::optional<int>(0)) << probe.Output();
    }
    void TearDown() override
    {
        program.reset();
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }

    void StartScene()
    {
        environment.Set("XDG_DATA_HOME", data.string());
        ASSERT_TRUE(windows.Connected());
        program = std::make_unique<ChildProcess>(OSTRA_BINARY_DIR "/ostra_gallery",
                                                 std::vector<std::string>{"editor", "wavetable", song.string()},
                                                 environment);
        ASSERT_TRUE(program->Started());
        title = "OstraStudio 1.0.0 - " + song.filename().string();
        programWindow = windows.WaitForWindow(title.c_str(), program->Pid(), 30s);
        ASSERT_TRUE(programWindow.has_value()) << program->Output();
        for (int i = 0; i < 50 && Handles().size() < 40; i++)
            std::this_thread::sleep_for(100ms);
        ASSERT_GE(Handles().size(), 40u) << program->Output();
        std::this_thread::sleep_for(500ms);
    }
    void CloseScene()
    {
        std::optional<unsigned long> window = programWindow;
        std::optional<int> status;
        for (int attempt = 0; attempt < 20 && !status && window; ++attempt) {
            windows.RequestClose(*window);
            status = program->WaitForExit(1s);
            if (!status)
                window = windows.WaitForWindow(title.c_str(), program->Pid(), 5s);
        }
        EXPECT_TRUE(status.has_value()) << program->Output();
    }
    void XDoTool(const std::string& args)
    {
        const std::string command = "xdotool " + args;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::this_thread::sleep_for(300ms);
    }
    std::string OnWindow() const { return " --window " + std::to_string(*programWindow) + " "; }
    void MoveTo(Point p) { XDoTool("mousemove" + OnWindow() + std::to_string(p.x) + " " + std::to_string(p.y)); }
    void Save(const fs::path& copyTo)
    {
        const auto before = fs::last_write_time(song);
        XDoTool("key" + OnWindow() + "ctrl+s");
        for (int i = 0; i < 50 && fs::last_write_time(song) == before; i++)
            std::this_thread::sleep_for(100ms);
        ASSERT_NE(fs::last_write_time(song), before) << "the program did not save";
        fs::copy_file(song, copyTo, fs::copy_options::overwrite_existing);
    }
    Screenshot Shot(const std::string& name)
    {
        Screenshot shot = CaptureWindow(*programWindow);
        EXPECT_TRUE(shot.SavePng(fs::path(OSTRA_BINARY_DIR) / name));
        return shot;
    }
    // The latest position the scene logged for each frame's bar top.
    std::map<int, Point> Handles()
    {
        const std::string output = program->Output();
        const std::regex line("handle: frame (\\d+) (-?\\d+),(-?\\d+)");
        std::map<int, Point> frames;
        for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
            frames[std::stoi((*it)[1])] = Point(std::stoi((*it)[2]), std::stoi((*it)[3]));
        return frames;
    }
    int Count(const std::string& text)
    {
        const std::string output = program->Output();
        int n = 0;
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
            n++;
        return n;
    }

    fs::path data;
    fs::path song;
    Environment environment;
    X11Windows windows;
    std::unique_ptr<ChildProcess> program;
    std::string title;
    std::optional<unsigned long> programWindow;
};

TEST_F(WindowWaveTableEditor, BarsStandAtTheirValuesAndAStrokeDrawsFramesAsOneStepThatUndoes)
{
    std::unique_ptr<Project> original = Load(song);
    ASSERT_NE(original, nullptr);
    const Color color = original->Instruments().front()->GetColor();

    ASSERT_NO_FATAL_FAILURE(StartScene());
    std::map<int, Point> frames = Handles();
    const Screenshot shot = Shot("window-wavetable-editor.png");
    // Within a wave the ramp rises to the right; each bar's top edge is in the instrument's colour.
    for (int i = 1; i < 24; i++) {
        SCOPED_TRACE(i);
        EXPECT_LT(frames[i].y, frames[i - 1].y);
        bool edge = false;
        for (int dy = -1; dy <= 1; dy++)
            edge = edge || Near(PixelAt(shot, frames[i] + Point(0, dy)), color, 24);
        EXPECT_TRUE(edge) << "no top edge at " << frames[i].x << "," << frames[i].y;
    }

    ASSERT_NO_FATAL_FAILURE(Save(data / "opened.osp"));
    std::unique_ptr<Project> opened = Load(data / "opened.osp");
    ASSERT_NE(opened, nullptr);
    const int32_t openedHash = HashOf(*opened);

    // A stroke at one height from frame 4 to frame 12: every frame between takes that value.
    const int y = frames[20].y;
    MoveTo(Point(frames[4].x, y));
    XDoTool("mousedown 1");
    MoveTo(Point(frames[8].x, y));
    MoveTo(Point(frames[12].x, y));
    XDoTool("mouseup 1");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(Count("undo: ended WaveTable"), 1) << program->Output();
    frames = Handles();
    for (int i = 4; i <= 12; i++)
        EXPECT_NEAR(frames[i].y, y, 2) << "frame " << i;
    Shot("window-wavetable-editor-drawn.png");

    ASSERT_NO_FATAL_FAILURE(Save(data / "drawn.osp"));
    std::unique_ptr<Project> drawn = Load(data / "drawn.osp");
    ASSERT_NE(drawn, nullptr);
    const WaveTable& before = TableOf(*original);
    const WaveTable& after = TableOf(*drawn);
    ASSERT_EQ(after.WaveSizeTimesCount(), Frames);
    for (int i = 0; i < Frames; i++) {
        if (i >= 4 && i <= 12)
            EXPECT_NEAR(after.Span()[size_t(i)], 160, 8) << "frame " << i;
        else
            EXPECT_EQ(after.Span()[size_t(i)], before.Span()[size_t(i)]) << "frame " << i;
    }

    XDoTool("key" + OnWindow() + "ctrl+z");
    EXPECT_EQ(Count("undo: undone WaveTable"), 1) << program->Output();
    ASSERT_NO_FATAL_FAILURE(Save(data / "undone.osp"));
    std::unique_ptr<Project> undone = Load(data / "undone.osp");
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(HashOf(*undone), openedHash);
    EXPECT_NE(HashOf(*drawn), openedHash);
    CloseScene();
}

} // namespace
} // namespace ostra::testing
