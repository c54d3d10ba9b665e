// The real program on a project this test writes: one square "Lead" note
// over four bars with a stepped volume automation of 1.0 then 0.5 from tick
// 768 (bar 2). A click on the automation block in the sequencer opens the editor;
// Ctrl+A and five Down keys lower both vertices by 0.5, Ctrl+S saves, and
// the saved song rendered offline plays at half the level and then falls
// silent; five undos give the first render back, and a click at tick 384 on
// the minimum's row silences the song from there. The screenshots stay in
// the build tree for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/players/WavPlayer.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/ChannelParameters.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "ostracore/binding/OstraCore.h"
#include "render/types/Color.h"
#include "render/types/Point.h"
#include "render/types/Rectangle.h"
#include "startup/ScreenshotColors.h"
#include "startup/ProjectWindowTest.h"
#include "startup/StudioWindowSession.h"
#include "startup/X11Screenshot.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace ostra::testing {
namespace {

constexpr int32_t Rate = 48000;
const Color LeadColor(255, 128, 0);

// The fixture song: 4 bars of 4/4 at 120 BPM, one A4 over all of it, and
// the channel volume automated without interpolation.
void WriteFixture(const fs::path& path)
{
    Project project(true);
    Song& song = *project.Songs()[0];
    song.SetLengthInBars(4);
    song.GetMasterChannel()->SetBpm(120.0f);
    Instrument* instrument = project.CreateInstrument("Lead");
    instrument->CreateGenerator(GeneratorType::Square);
    auto* lead = static_cast<InstrumentChannel*>(song.CreateChannel(ChannelType::Instrument, "Lead", instrument));
    lead->SetColor(LeadColor);
    PianoRollTrack* notes = lead->Tracks()[0]->AsPianoRoll();
    PianoRollPattern* melody = notes->CreatePianoRollPattern();
    melody->CreateNote(Note::A4, 0, 6144);
    notes->CreatePatternInstance(melody, 0, 4);
    AutomationTrack* volume =
        lead->CreateAutomationTrack(*lead, *lead->Parameters().Find(ChannelParameters::Volume, true));
    volume->SetInterpolate(false);
    AutomationPattern* curve = volume->CreateAutomationPattern();
    curve->AddVertex(0, 1.0f);
    curve->AddVertex(768, 0.5f);
    volume->CreatePatternInstance(curve, 0, 4);
    ASSERT_TRUE(ProjectFile::Save(project, path.string()));
}

struct Render {
    std::vector<float> stereo;
    std::unique_ptr<Project> project;

    double Rms(double from, double to) const
    {
        const size_t begin = size_t(from * Rate), end = std::min(size_t(to * Rate), stereo.size() / 2);
        double sum = 0.0;
        for (size_t i = begin; i < end; i++)
            sum += double(stereo[2 * i]) * stereo[2 * i];
        return end > begin ? std::sqrt(sum / double(end - begin)) : 0.0;
    }
    double Seconds(int32_t tick) const { return project->Songs()[0]->GetTimeForTick(tick, Rate); }
};

Render RenderFile(const fs::path& path)
{
    Render render;
    std::string error;
    render.project = ProjectFile::Load(path.string(), error);
    EXPECT_NE(render.project, nullptr) << error;
    if (!render.project)
        return render;
    WavPlayer player(Rate, 1);
    std::optional<std::vector<float>> samples = player.GetSongSamples(render.project->Songs()[0].get(), 0, nullptr);
    EXPECT_TRUE(samples.has_value());
    if (samples)
        render.stereo = std::move(*samples);
    return render;
}

class WindowAutomationEditorTest : public ProjectWindowTest {
protected:
    WindowAutomationEditorTest() : ProjectWindowTest("automation", 400ms) {}

    void SetUp() override
    {
        OstraCore::Initialize();
        ProjectWindowTest::SetUp();
        // The fixture stays in the build tree for the gallery's editor scene;
        // the program works on a copy.
        const fs::path fixture = fs::path(OSTRA_BINARY_DIR) / "tests" / "editors" / "fixtures" / "automation.osp";
        fs::create_directories(fixture.parent_path());
        ASSERT_NO_FATAL_FAILURE(WriteFixture(fixture));
        song = data / "automation.osp";
        fs::copy_file(fixture, song, fs::copy_options::overwrite_existing);
        // No tour over the window, and a save keeps the undo history.
        WriteStudioSettings(data, "[General]\nShowTutorial=False\nClearUndoRedoOnSave=False\n");
    }
    void Keys(const std::string& keys, int times = 1)
    {
        for (int i = 0; i < times; i++)
            studio.Keys(keys);
    }
    void StartProgram()
    {
        WithoutHelperPrograms();
        ASSERT_NO_FATAL_FAILURE(StartStudio());
        std::this_thread::sleep_for(2s);
    }

    // A point inside the first bar of the automation track's block: the
    // track headers of the Lead channel are the channel's colour darkened,
    // the note track's first, the automation track's below it.
    static bool Tinted(Color c) { return c.R() > 60 && c.R() >= c.G() + 15 && c.G() >= c.B() + 10; }
    std::optional<Point> AutomationBlock(const Screenshot& shot) const
    {
        const int headerX = 130;
        int runs = 0;
        for (int y = 1; y < shot.height / 2; y++) {
            const bool in = Tinted(PixelAt(shot, headerX, y)), above = Tinted(PixelAt(shot, headerX, y - 1));
            if (!in || above)
                continue;
            if (++runs != 2)
                continue;
            const int middle = y + 12;
            // Right past the header column to the block, then clear of its resize edge.
            int x = headerX;
            while (x < shot.width && Tinted(PixelAt(shot, x, middle)))
                x++;
            while (x < shot.width && !Tinted(PixelAt(shot, x, middle)))
                x++;
            return x < shot.width ? std::optional<Point>(Point(x + 40, middle)) : std::nullopt;
        }
        return std::nullopt;
    }

    // The viewport's placement and the editor's horizontal scroll, as the editor last logged them.
    std::optional<Rectangle> ViewportRectangle(int& scrollX)
    {
        const std::string output = studio.Output();
        const std::regex line("AutomationEditor: viewport (-?\\d+),(-?\\d+) (\\d+)x(\\d+) scroll (-?\\d+)");
        std::optional<Rectangle> found;
        for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it) {
            found = Rectangle(std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]));
            scrollX = std::stoi((*it)[5]);
        }
        return found;
    }

};

TEST_F(WindowAutomationEditorTest, LoweredVerticesHalveTheLevelThenSilenceAndUndoGivesTheSongBack)
{
    const Render original = RenderFile(song);
    // Windows are measured in bars (2 s each at 120 BPM), clear of the steps at bars 0, 1 and 2.
    const double bar = original.Seconds(384);
    ASSERT_NEAR(bar, 2.0, 0.01) << "4/4 at 120 BPM";
    const double loud = original.Rms(0.2 * bar, 1.8 * bar);
    ASSERT_GT(loud, 0.02);
    EXPECT_NEAR(original.Rms(2.2 * bar, 3.8 * bar) / loud, 0.5, 0.02);

    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Screenshot shot = CaptureWindow(studio.Window());
    EXPECT_TRUE(shot.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-automation-sequencer.png"));
    const std::optional<Point> block = AutomationBlock(shot);
    ASSERT_TRUE(block.has_value()) << "no automation block in the sequencer";
    studio.ClickAt(block->x, block->y);
    std::this_thread::sleep_for(1s);
    shot = CaptureWindow(studio.Window());
    EXPECT_TRUE(shot.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-automation-opened.png"));
    ASSERT_NE(studio.Output().find("AutomationEditor: editing"), std::string::npos) << studio.Output();
    // The click leaves the keys with the sequencer; one on the value scale,
    // which edits nothing, hands them to the automation editor.
    int scrollX = 0;
    const std::optional<Rectangle> viewport = ViewportRectangle(scrollX);
    ASSERT_TRUE(viewport.has_value()) << studio.Output();
    studio.ClickAt(viewport->x - 20, viewport->y + viewport->height / 2);

    Keys("ctrl+a");
    Keys("Down", 5);
    std::this_thread::sleep_for(500ms);
    shot = CaptureWindow(studio.Window());
    EXPECT_TRUE(shot.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-automation-lowered.png"));
    ASSERT_NO_FATAL_FAILURE(Save(data / "lowered.osp"));
    const Render lowered = RenderFile(data / "lowered.osp");
    EXPECT_NEAR(lowered.Rms(0.2 * bar, 1.8 * bar) / loud, 0.5, 0.02);
    EXPECT_LT(lowered.Rms(2.2 * bar, 3.8 * bar), 1e-4);

    Keys("ctrl+z", 5);
    ASSERT_NO_FATAL_FAILURE(Save(data / "undone.osp"));
    const Render undone = RenderFile(data / "undone.osp");
    EXPECT_NEAR(undone.Rms(0.2 * bar, 1.8 * bar), loud, loud * 0.001);
    EXPECT_NEAR(undone.Rms(2.2 * bar, 3.8 * bar), original.Rms(2.2 * bar, 3.8 * bar), loud * 0.001);

    // A click at tick 384 on the minimum's row: a vertex of 0 there.
    const int margin = 16; // the empty band below the minimum at a font scale of 1
    studio.ClickAt(viewport->x + 384 - scrollX, viewport->y + viewport->height - margin);
    shot = CaptureWindow(studio.Window());
    EXPECT_TRUE(shot.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-automation-clicked.png"));
    ASSERT_NO_FATAL_FAILURE(Save(data / "clicked.osp"));
    const Render clicked = RenderFile(data / "clicked.osp");
    EXPECT_NEAR(clicked.Rms(0.2 * bar, 0.8 * bar), loud, loud * 0.02);
    EXPECT_LT(clicked.Rms(1.2 * bar, 1.8 * bar), 1e-4);
    studio.Close();
}

} // namespace
} // namespace ostra::testing
