// The ADSR editor in the real studio (the gallery's editor scene) under an X
// server: dragging the attack vertex with xdotool lengthens the saved attack
// by the dragged pixels over the zoomed viewport width, the rendered note
// then peaks that much later, Ctrl+Z gives back the exact project, and the
// instrument's panel embeds a compact editor 104 pixels high whose edit
// button opens the full one. The screenshots stay in the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "editors/instrument/EditorSceneWindowTest.h"
#include "platform/media/WaveFile.h"
#include "startup/StudioWindowSession.h"
#include "startup/X11Screenshot.h"
#include "tests/support/RenderProbeRun.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace ostra::testing {
namespace {

const std::string Bin = OSTRA_BINARY_DIR;
// The sequencer's track headers: 160 pixels wide with the mixer hidden.
constexpr int HeadersWidth = 160;
constexpr int HeaderX = 100;

// When the note first reaches its peak: the start of the first 5 ms window
// whose RMS lies within 1 % of the loudest window's.
double PeakTime(const fs::path& wav)
{
    int rate = 0;
    std::vector<float> left, right;
    EXPECT_TRUE(WaveFile::Load(wav.string(), rate, left, right)) << wav;
    const size_t window = size_t(rate) / 200;
    std::vector<double> rms;
    for (size_t start = 0; start + window <= left.size(); start += window) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; i++)
            sum += double(left[i]) * double(left[i]);
        rms.push_back(std::sqrt(sum / double(window)));
    }
    const double peak = rms.empty() ? 0.0 : *std::max_element(rms.begin(), rms.end());
    EXPECT_GT(peak, 0.0) << wav;
    for (size_t i = 0; i < rms.size(); i++)
        if (rms[i] >= 0.99 * peak)
            return double(i * window) / double(rate);
    return -1.0;
}

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    int CenterX() const { return x + width / 2; }
    int CenterY() const { return y + height / 2; }
};

class WindowEnvelopeEditorsTest : public EditorSceneWindowTest {
protected:
    // Keys go to the focused window, as typed.
    WindowEnvelopeEditorsTest() : EditorSceneWindowTest("adsr", KeyDelivery::ToFocus) {}

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
        EditorSceneWindowTest::SetUp();
    }
    void TearDown() override
    {
        if (studio.Running())
            studio.Close();
        EditorSceneWindowTest::TearDown();
    }

    nlohmann::json Dump(const fs::path& file)
    {
        const auto [text, status] = Probe({"dump", file.string()});
        EXPECT_EQ(status, 0) << text;
        return nlohmann::json::parse(text);
    }

    void StartScene()
    {
        const std::string command = "exec '" + Bin + "/ostra_gallery' editor adsr '" + song.string() + "' 2>'" +
                                    (data / "scene.log").string() + "'";
        studio.ReadLogFrom(data / "scene.log");
        ASSERT_NO_FATAL_FAILURE(studio.Start("/bin/sh", {"-c", command}, data, song));
    }

    // The last line of the scene's log starting with `prefix`, once there is
    // one after `after` lines.
    std::string WaitForLine(const std::string& prefix, size_t after = 0, std::chrono::seconds timeout = 20s)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            std::istringstream lines(studio.Output());
            std::string line, found;
            for (size_t n = 0; std::getline(lines, line); n++)
                if (n >= after && line.rfind("Info: " + prefix, 0) == 0)
                    found = line.substr(6);
            if (!found.empty())
                return found;
            std::this_thread::sleep_for(100ms);
        }
        ADD_FAILURE() << "no line " << prefix << "\n" << studio.Output();
        return {};
    }

    size_t LineCount()
    {
        const std::string log = studio.Output();
        return size_t(std::count(log.begin(), log.end(), '\n'));
    }

    static std::vector<int> Numbers(const std::string& line)
    {
        std::vector<int> numbers;
        static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
        for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator(); ++it)
            numbers.push_back(int(std::lround(std::stod(it->str()))));
        return numbers;
    }

    static double Zoom(const std::string& viewport)
    {
        std::smatch m;
        static const std::regex zoom("zoom ([0-9.]+)");
        return std::regex_search(viewport, m, zoom) ? std::stod(m[1]) : 0.0;
    }

    // Saves and waits until the file has changed.
    void Save() { EXPECT_TRUE(studio.SaveWithCtrlS(song)); }

    // After the next frame has been drawn.
    Screenshot Shot(const std::string& name)
    {
        std::this_thread::sleep_for(500ms);
        return EditorSceneWindowTest::Shot(name);
    }
};

TEST_F(WindowEnvelopeEditorsTest, DraggingTheAttackVertexLengthensTheAttackTheNotePeaksLaterAndCtrlZTakesItBack)
{
    const nlohmann::json original = Dump(song);
    const double attackBefore = original["envelopes"][0]["adsr"]["attack"];
    ASSERT_NEAR(attackBefore, 0.1, 1e-6);
    ASSERT_EQ(ostra::testing::RunRenderProbe(song.string(), (data / "before.wav").string()), 0);
    const double peakBefore = PeakTime(data / "before.wav");

    ASSERT_NO_FATAL_FAILURE(StartScene());
    const std::string viewport = WaitForLine("viewport: CurveViewport");
    const std::vector<int> area = Numbers(viewport.substr(viewport.find(' ', 10)));
    ASSERT_GE(area.size(), 4u) << viewport;
    const double zoomX = Zoom(viewport);
    ASSERT_GT(zoomX, 0.0) << viewport;
    const std::vector<int> vertex = Numbers(WaitForLine("handle: vertex 1 ").substr(16));
    ASSERT_EQ(vertex.size(), 2u);
    const std::string win = studio.OnWindow();

    constexpr int dx = 60;
    const size_t linesBefore = LineCount();
    studio.XDoTool("mousemove" + win + std::to_string(vertex[0]) + " " + std::to_string(vertex[1]) + " mousedown 1");
    studio.XDoTool("mousemove" + win + std::to_string(vertex[0] + dx / 2) + " " + std::to_string(vertex[1]));
    studio.XDoTool("mousemove" + win + std::to_string(vertex[0] + dx) + " " + std::to_string(vertex[1]) + " mouseup 1");
    EXPECT_EQ(WaitForLine("undo: ended", linesBefore), "undo: ended Envelope " +
                                                          std::to_string(int(original["envelopes"][0]["id"])));
    const std::vector<int> moved = Numbers(WaitForLine("handle: vertex 1 ", linesBefore).substr(16));
    Screenshot shot = Shot("window-envelope-adsr-drag.png");
    Save();

    // The attack grows by the dragged pixels over the zoomed width, within a pixel.
    const nlohmann::json dragged = Dump(song);
    const double attackAfter = dragged["envelopes"][0]["adsr"]["attack"];
    const double secondsPerPixel = 1.0 / (zoomX * double(area[2]));
    EXPECT_NEAR(attackAfter - attackBefore, dx * secondsPerPixel, secondsPerPixel);
    EXPECT_NEAR(dragged["envelopes"][0]["adsr"]["decay"].get<double>(), 0.2, 1e-6);

    // The curve is drawn at the attack's new end: the vertex there is lit.
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NEAR(moved[0], vertex[0] + dx, 1);
    ASSERT_GT(shot.width, moved[0]);
    EXPECT_GT(shot.Brightness(moved[0], moved[1]), 150);

    // Heard: the note peaks later by the attack's growth.
    ASSERT_EQ(ostra::testing::RunRenderProbe(song.string(), (data / "after.wav").string()), 0);
    EXPECT_NEAR(PeakTime(data / "after.wav") - peakBefore, attackAfter - attackBefore, 0.010);

    // Ctrl+Z gives back the exact project.
    const size_t linesBeforeUndo = LineCount();
    studio.Keys("ctrl+z");
    EXPECT_EQ(WaitForLine("undo: undone", linesBeforeUndo).rfind("undo: undone Envelope", 0), 0u);
    Save();
    EXPECT_EQ(Dump(song)["hash"], original["hash"]);
}

TEST_F(WindowEnvelopeEditorsTest, TheInstrumentPanelEmbedsACompactEditorWhoseEditButtonOpensTheFullOne)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    WaitForLine("viewport: CurveViewport");
    const std::string win = studio.OnWindow();
    const std::string compact = WaitForLine("compact: AdsrEnvelopeEditor");
    const std::vector<int> numbers = Numbers(compact);
    ASSERT_EQ(numbers.size(), 8u) << compact;
    EXPECT_EQ(numbers[3], 104) << compact;
    const Box edit{numbers[4], numbers[5], numbers[6], numbers[7]};

    // A click on the Lead block of the sequencer puts the piano roll in the
    // lower pane. A block is drawn in a shade of its channel's colour, as
    // the channel's header is: the first row whose header colour comes again
    // right of the headers holds it.
    Screenshot shot = Shot("window-envelope-compact.png");
    auto same = [](const unsigned char* a, const unsigned char* b) {
        return std::abs(a[0] - b[0]) < 12 && std::abs(a[1] - b[1]) < 12 && std::abs(a[2] - b[2]) < 12;
    };
    std::optional<Box> block;
    for (int y = 40; y < shot.height / 2 && !block; y++) {
        const unsigned char* header = shot.At(HeaderX, y);
        if (std::max({header[0], header[1], header[2]}) - std::min({header[0], header[1], header[2]}) < 30)
            continue;
        for (int x = HeadersWidth + 5; x < shot.width / 2 && !block; x++)
            if (same(shot.At(x, y), header) && same(shot.At(x + 4, y + 4), header))
                block = Box{x, y, 1, 1};
    }
    ASSERT_TRUE(block.has_value());
    size_t lines = LineCount();
    studio.XDoTool("mousemove" + win + std::to_string(block->x + 4) + " " + std::to_string(block->y + 4) + " click 1");
    WaitForLine("PianoRoll: editing", lines);

    lines = LineCount();
    studio.XDoTool("mousemove" + win + std::to_string(edit.CenterX()) + " " + std::to_string(edit.CenterY()) +
                   " click 1");
    EXPECT_FALSE(WaitForLine("viewport: CurveViewport", lines).empty());
    Shot("window-envelope-compact-edit.png");
}

} // namespace
} // namespace ostra::testing
