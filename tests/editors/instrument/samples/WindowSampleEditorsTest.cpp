// The real application in the gallery's editor scene on a project that maps
// a real WAV file (two seconds of stereo sine tones at 44100 Hz, made by
// sox): the sample editor shows a viewport per channel of its float target;
// switching trimming on and dragging the trim start 200 px along the ruler
// moves it by 200 px worth of samples as one undo step that Ctrl+Z takes
// back to the exact saved hash, and the viewports shade only the kept part.
// The sample-map editor maps the sample where a drag across its rows ends.
// The screenshots stay in the build tree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "model/instruments/Generator.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleMap.h"
#include "render/types/Color.h"
#include "render/types/Point.h"
#include "render/types/Rectangle.h"
#include "editors/instrument/EditorSceneWindowTest.h"
#include "startup/ScreenshotColors.h"
#include "startup/StudioWindowSession.h"
#include "startup/X11Screenshot.h"
#include "support/SavedProjects.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace ostra::testing {
namespace {

constexpr int Rate = 44100;
constexpr int Frames = 2 * Rate;
constexpr int TrimDragPixels = 200;

// The largest difference of one channel.
int Distance(Color a, Color b)
{
    return std::max({std::abs(a.R() - b.R()), std::abs(a.G() - b.G()), std::abs(a.B() - b.B())});
}

// The colour most of the pixels of a run of a row have: grid lines and
// labels in the run do not change it.
Color CommonColor(const Screenshot& shot, int x0, int x1, int y)
{
    std::map<uint32_t, int> counts;
    for (int x = x0; x < x1; x++) {
        const Color c = PixelAt(shot, Point(x, y));
        counts[uint32_t(c.R()) << 16 | uint32_t(c.G()) << 8 | uint32_t(c.B())]++;
    }
    uint32_t best = 0;
    int most = -1;
    for (auto [rgb, count] : counts)
        if (count > most) {
            best = rgb;
            most = count;
        }
    return Color(int(best >> 16), int(best >> 8 & 0xff), int(best & 0xff));
}

const SampleMap& MapOf(const Project& project)
{
    const Generator& generator = *project.Instruments().front()->Generators().front();
    return *dynamic_cast<const ISampleMapGenerator&>(generator).SampleMap();
}

struct ViewportLine {
    Rectangle area;
    float zoomX = 0.0f;
};

class WindowSampleEditors : public EditorSceneWindowTest {
protected:
    WindowSampleEditors() : EditorSceneWindowTest("sample") {}

    void WriteProject() override
    {
        const fs::path wav = data / "tone.wav";
        ChildProcess sox("/usr/bin/sox",
                         {"-n", "-r", "44100", "-b", "16", "-c", "2", wav.string(), "synth", "2", "sine", "440",
                          "sine", "660"},
                         Environment());
        ASSERT_EQ(sox.WaitForExit(30s), std::optional<int>(0)) << sox.Output();
        ASSERT_NO_FATAL_FAILURE(RunProbe({"sample", wav.string(), song.string()}));
    }

    void StartScene(const std::string& scene, const std::string& ready)
    {
        ASSERT_NO_FATAL_FAILURE(StartGalleryScene(scene));
        ASSERT_TRUE(WaitForLog(ready)) << studio.Output();
        std::this_thread::sleep_for(500ms);
    }
    // Saved by the program, then copied aside and read back.
    std::unique_ptr<Project> SaveAs(const std::string& name)
    {
        Save(data / name);
        return LoadProject(data / name);
    }
    // The viewports of the latest report, top first.
    std::vector<ViewportLine> Viewports(const std::string& name)
    {
        const std::string output = studio.Output();
        const std::regex line("viewport: " + name + " (-?\\d+),(-?\\d+) (\\d+)x(\\d+) zoom ([0-9.e-]+) ");
        std::vector<ViewportLine> all;
        for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
            all.push_back({Rectangle(std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]),
                                     std::stoi((*it)[4])),
                           std::stof((*it)[5])});
        // A report lists each viewport once, from the top.
        std::vector<ViewportLine> latest;
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (!latest.empty() && it->area.y >= latest.front().area.y)
                break;
            latest.insert(latest.begin(), *it);
        }
        return latest;
    }
    // The middle of the control's box on the right, where a check box has its box.
    std::optional<Point> CheckBox(const std::string& caption)
    {
        const std::string output = studio.Output();
        const std::regex line("control: ParameterCheckBox " + caption + " (-?\\d+),(-?\\d+) (\\d+)x(\\d+)");
        std::smatch found;
        if (!std::regex_search(output, found, line))
            return std::nullopt;
        return Point(std::stoi(found[1]) + std::stoi(found[3]) - 12, std::stoi(found[2]) + std::stoi(found[4]) / 2);
    }
};

TEST_F(WindowSampleEditors, TrimStartDraggedAlongTheRulerMovesByItsPixelsAsOneStepThatUndoes)
{
    std::unique_ptr<Project> written = LoadProject(song);
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(written->Samples().size(), 1u);
    const Sample& imported = *written->Samples().front();
    ASSERT_EQ(imported.SourceData()->NumSamples(), Frames);
    ASSERT_EQ(imported.SourceData()->NumChannels(), 2);
    const Color waveColor = imported.GetColor();
    const std::string step = "Sample " + std::to_string(imported.Id());

    ASSERT_NO_FATAL_FAILURE(StartScene("sample", "control: ParameterCheckBox Trim"));
    // A stereo float target: one viewport per channel, the height split c / 2 and c - c / 2.
    const std::vector<ViewportLine> views = Viewports("SampleEditor::Viewport");
    ASSERT_EQ(views.size(), 2u) << studio.Output();
    EXPECT_EQ(views[1].area.y, views[0].area.y + views[0].area.height);
    EXPECT_LE(views[1].area.height - views[0].area.height, 1);
    EXPECT_TRUE(Handles("trim").empty()) << "handles before trimming is on";
    std::unique_ptr<Project> opened = SaveAs("opened.osp");
    ASSERT_NE(opened, nullptr);

    const std::optional<Point> trim = CheckBox("Trim");
    ASSERT_TRUE(trim);
    studio.ClickAt(trim->x, trim->y);
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(studio.Occurrences("undo: ended " + step), 1u) << studio.Output();
    std::map<int, Point> handles = Handles("trim");
    ASSERT_EQ(handles.count(0), 1u) << studio.Output();
    const Rectangle upper = views[0].area;
    EXPECT_EQ(handles[0].x, upper.x) << "the trim start sits on the first sample";
    std::unique_ptr<Project> trimOn = SaveAs("trim-on.osp");
    ASSERT_NE(trimOn, nullptr);
    EXPECT_EQ(trimOn->Samples().front()->TrimMin(), 0);
    EXPECT_EQ(trimOn->Samples().front()->TrimMax(), Frames - 1);
    const int32_t trimOnHash = ProjectHash(*trimOn);
    const Screenshot whole = Shot("window-sample-editor-trim-on.png");

    const Point start = handles[0];
    studio.DragFromTo(start.x, start.y, start.x + TrimDragPixels, start.y);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(studio.Occurrences("undo: ended " + step), 2u) << studio.Output();
    EXPECT_NEAR(Handles("trim")[0].x, start.x + TrimDragPixels, 1);
    const Screenshot trimmed = Shot("window-sample-editor-trimmed.png");
    std::unique_ptr<Project> dragged = SaveAs("trimmed.osp");
    ASSERT_NE(dragged, nullptr);
    const double expected = std::round(TrimDragPixels / (views[0].zoomX * upper.width) * Rate);
    EXPECT_NEAR(dragged->Samples().front()->TrimMin(), expected, 1.0);
    EXPECT_EQ(dragged->Samples().front()->TrimMax(), Frames - 1);

    // In both channels the trimmed target is drawn in the sample's colour from
    // the new trim start on, the source before it only in grey; each viewport
    // shades only the kept part: the margin above the waveform is shaded left
    // of the new trim start before the drag, after it only right of it.
    for (const ViewportLine& view : views) {
        SCOPED_TRACE(view.area.y);
        const Rectangle& a = view.area;
        const int middle = a.y + a.height / 2;
        auto colored = [&](int x0, int x1) {
            int count = 0;
            for (int x = x0; x < x1; x++)
                count += Distance(PixelAt(trimmed, Point(x, middle)), waveColor) <= 24;
            return count;
        };
        EXPECT_LT(colored(a.x + 5, a.x + TrimDragPixels - 5), 5) << "the cut part drawn as kept";
        EXPECT_GT(colored(a.x + TrimDragPixels + 5, a.x + TrimDragPixels + 205), 150) << "no target waveform";
        const int y = a.y + 6;
        const Color cutBefore = CommonColor(whole, a.x + 20, a.x + TrimDragPixels - 20, y);
        const Color cutAfter = CommonColor(trimmed, a.x + 20, a.x + TrimDragPixels - 20, y);
        const Color keptAfter = CommonColor(trimmed, a.x + TrimDragPixels + 20, a.x + 2 * TrimDragPixels, y);
        EXPECT_EQ(Distance(cutBefore, keptAfter), 0) << "the band before the drag";
        EXPECT_GT(Distance(cutAfter, keptAfter), 2) << "no trim band";
    }

    studio.Keys("ctrl+z");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(studio.Occurrences("undo: undone " + step), 1u) << studio.Output();
    std::unique_ptr<Project> undone = SaveAs("undone.osp");
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(ProjectHash(*undone), trimOnHash);
    EXPECT_NE(ProjectHash(*dragged), trimOnHash);
    studio.Keys("ctrl+z");
    std::this_thread::sleep_for(300ms);
    std::unique_ptr<Project> untrimmed = SaveAs("untrimmed.osp");
    ASSERT_NE(untrimmed, nullptr);
    EXPECT_EQ(ProjectHash(*untrimmed), ProjectHash(*opened));
    EXPECT_FALSE(untrimmed->Samples().front()->HasTrimEnabled());
    studio.Close();
}

TEST_F(WindowSampleEditors, AMapDragAcrossRowsMapsTheSampleWhereItEnds)
{
    ASSERT_NO_FATAL_FAILURE(StartScene("samplemap", "handle: key 67 "));
    std::map<int, Point> rows = Handles("key");
    ASSERT_EQ(rows.count(60) + rows.count(64) + rows.count(66) + rows.count(67), 4u) << studio.Output();
    std::unique_ptr<Project> opened = SaveAs("opened.osp");
    ASSERT_NE(opened, nullptr);
    const int32_t openedHash = ProjectHash(*opened);
    const int32_t mapId = MapOf(*opened).Id();
    const int32_t sampleId = opened->Samples().front()->Id();
    const Screenshot before = Shot("window-sample-map-editor.png");
    // Probed a little right of the middle, clear of the entry's label.
    const Point right(40, 0);
    EXPECT_GT(Distance(PixelAt(before, rows[67] + right), PixelAt(before, rows[60] + right)), 24)
        << "key 67 looks mapped before the drag";

    studio.DragFromTo(rows[64].x, rows[64].y, rows[67].x, rows[67].y);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(studio.Occurrences("undo: ended SampleMap " + std::to_string(mapId)), 1u) << studio.Output();
    const Screenshot after = Shot("window-sample-map-editor-mapped.png");
    // The new entry is drawn as the one at key 60; the rows it passed stay empty.
    EXPECT_LE(Distance(PixelAt(after, rows[67] + right), PixelAt(after, rows[60] + right)), 8);
    EXPECT_EQ(Distance(PixelAt(after, rows[64] + right), PixelAt(before, rows[64] + right)), 0);
    EXPECT_EQ(Distance(PixelAt(after, rows[66] + right), PixelAt(before, rows[66] + right)), 0);

    std::unique_ptr<Project> mapped = SaveAs("mapped.osp");
    ASSERT_NE(mapped, nullptr);
    const auto& entries = MapOf(*mapped).Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->RootKey(), 60);
    EXPECT_EQ(entries[1]->RootKey(), 67);
    EXPECT_EQ(entries[1]->LowKey(), 67);
    EXPECT_EQ(entries[1]->HighKey(), 67);
    ASSERT_NE(entries[1]->Sample(), nullptr);
    EXPECT_EQ(entries[1]->Sample()->Id(), sampleId);

    studio.Keys("ctrl+z");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(studio.Occurrences("undo: undone SampleMap " + std::to_string(mapId)), 1u) << studio.Output();
    std::unique_ptr<Project> undone = SaveAs("undone.osp");
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(ProjectHash(*undone), openedHash);
    studio.Close();
}

} // namespace
} // namespace ostra::testing
