// The parameter panels and the accordion in a real window: a slider dragged
// with xdotool is one undo step that Ctrl+Z takes back, and screenshots of
// both scenes for a look.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/log/Log.h"

// X11 last: its macros (None, Status) clash with the program's names.
#include "gallery/GalleryWindowTest.h"

namespace ostra::gallery {
namespace {

class LineCollector : public ILogOutput {
public:
    void LogMessage(const std::string& text) override { lines.push_back(text); }
    void ReportProgress(float) override {}
    bool AbortOperation() const override { return false; }
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& l : lines)
            n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;
};

class WindowGalleryParameters : public ostra::testing::GalleryWindowTest {
protected:
    void SetUp() override
    {
        GalleryWindowTest::SetUp();
        Log::SetLogOutput(&lines, LogSeverity::Info);
    }
    void TearDown() override
    {
        gallery.reset();
        Log::ClearLogOutput();
        GalleryWindowTest::TearDown();
    }
    // The window as the X server holds it, as a PNG in the build tree.
    void SaveScreenshot(const std::string& name)
    {
        const ostra::testing::Screenshot shot = CaptureGalleryWindow();
        ASSERT_FALSE(shot.Empty());
        const std::string path = std::string(OSTRA_GALLERY_SCREENSHOT_DIR) + "/" + name + ".png";
        EXPECT_TRUE(shot.SavePng(path)) << path;
    }

    LineCollector lines;
};

TEST_F(WindowGalleryParameters, DraggingASliderIsOneUndoStepThatCtrlZTakesBack)
{
    Open("parameters");
    EXPECT_GT(lines.Count("Info: control: ParameterSlider Volume "), 0);
    EXPECT_GT(lines.Count("Info: control: ParameterTabRow"), 0);
    SaveScreenshot("gallery-parameters");
    const Rectangle volume = gallery->Landmark("volume");
    ASSERT_GT(volume.width, 0);
    const int y = volume.y + volume.height / 2;
    XDoTool("mousemove " + std::to_string(volume.x + 20) + " " + std::to_string(y));
    XDoTool("mousedown 1");
    for (int x = 40; x <= 200; x += 40)
        XDoTool("mousemove " + std::to_string(volume.x + x) + " " + std::to_string(y));
    XDoTool("mouseup 1");
    EXPECT_EQ(lines.Count("Info: undo: ended ParameterController"), 1);
    EXPECT_EQ(lines.Count("Info: undo: aborted"), 0);
    SaveScreenshot("gallery-parameters-dragged");
    XDoTool("key ctrl+z");
    EXPECT_EQ(lines.Count("Info: undo: undone ParameterController"), 1);
    XDoTool("key ctrl+y");
    EXPECT_EQ(lines.Count("Info: undo: redone ParameterController"), 1);
}

TEST_F(WindowGalleryParameters, AccordionHeaderOpensOnAClick)
{
    Open("accordion");
    const Rectangle first = gallery->Landmark("header0");
    XDoTool("mousemove " + std::to_string(first.x + 60) + " " + std::to_string(first.y + 10));
    XDoTool("click 1");
    Settle();
    EXPECT_EQ(lines.Count("Info: accordion: Songs expanded"), 1);
    SaveScreenshot("gallery-accordion");
}

} // namespace
} // namespace ostra::gallery
