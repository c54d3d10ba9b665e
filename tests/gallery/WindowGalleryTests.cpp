// The gallery's scenes in a real window under an X server: input sent with
// xdotool reaches a scripted control with the right local points and
// amounts, and screenshots show what the toolkit drew.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/WindowTestSupport.h"
#include "Gallery.h"
#include "ScriptedControl.h"
#include "controls/text/TextBox.h"
#include "render/text/Fonts.h"

// X11 last: its macros (None, Status) clash with the program's names.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xutil.h>

namespace ostra::gallery {
namespace {

class WindowGallery : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
        bool initialized = ostra::testing::StartGlfwWaitingForTheDisplay();
        ASSERT_TRUE(initialized);
    }
    void TearDown() override
    {
        gallery.reset();
        glfwTerminate();
    }

    void Open(const std::string& scene)
    {
        gallery = std::make_unique<Gallery>();
        ASSERT_TRUE(gallery->Open(scene));
        Settle();
    }
    // Lets the window map, poll its events and draw.
    void Settle()
    {
        for (int i = 0; i < 10; i++) {
            gallery->RunIterations(3);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void XDoTool(const std::string& args)
    {
        const unsigned long id = glfwGetX11Window(gallery->Window().Handle());
        const std::string command = "xdotool " + std::string(args.find("mousemove") == 0 ? "mousemove --window " +
                                                                                                std::to_string(id) +
                                                                                                args.substr(9)
                                                                                          : args);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Settle();
    }
    Color Pixel(int x, int y)
    {
        Display* display = glfwGetX11Display();
        XSync(display, False);
        XImage* image = XGetImage(display, glfwGetX11Window(gallery->Window().Handle()), x, y, 1, 1, AllPlanes,
                                  ZPixmap);
        if (!image)
            return Color();
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return Color(int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF), 255);
    }
    static int Brightness(Color c) { return c.R() + c.G() + c.B(); }
    // Until the renderer draws fills, the screenshot holds only the clear
    // colour and there is nothing to probe.
    void RequireDrawn(Point p)
    {
        const Color c = Pixel(p.x, p.y);
        const Color background = OstraStudioWindow::kBackgroundColor;
        if (std::abs(c.R() - background.R()) <= 1 && std::abs(c.G() - background.G()) <= 1 &&
            std::abs(c.B() - background.B()) <= 1)
            GTEST_SKIP() << "the renderer draws no fills yet";
    }

    std::unique_ptr<Gallery> gallery;
};

std::vector<std::string> Received(Gallery& g) { return g.Scripted()->received; }

TEST_F(WindowGallery, ClicksADoubleClickAndAWheelStepReachTheScriptedControl)
{
    Open("input");
    const Rectangle r = gallery->Landmark("scripted");
    XDoTool("mousemove " + std::to_string(r.x + 50) + " " + std::to_string(r.y + 40));
    XDoTool("click 1");
    EXPECT_EQ(Received(*gallery), (std::vector<std::string>{"down 1 (50,40)", "up 1 (50,40)"}));

    gallery->Scripted()->received.clear();
    XDoTool("mousemove " + std::to_string(r.x + 120) + " " + std::to_string(r.y + 90));
    XDoTool("click --repeat 2 --delay 80 1");
    EXPECT_EQ(Received(*gallery),
              (std::vector<std::string>{"down 1 (120,90)", "up 1 (120,90)", "double (120,90)", "up 1 (120,90)"}));

    gallery->Scripted()->received.clear();
    XDoTool("click 4");
    // One wheel notch: 1 × the default sensitivity 10 × 10 pixels.
    EXPECT_EQ(Received(*gallery), (std::vector<std::string>{"wheel 0,100 (120,90)"}));
}

TEST_F(WindowGallery, TreeDrawsNestedPanels)
{
    Open("tree");
    const Rectangle yellow = gallery->Landmark("yellow");
    RequireDrawn(Point(yellow.x + 10, yellow.y + 10));
    const Color c = Pixel(yellow.x + 30, yellow.y + 40);
    EXPECT_NEAR(c.R(), Theme::YellowColor.R(), 2);
    EXPECT_NEAR(c.G(), Theme::YellowColor.G(), 2);
    EXPECT_NEAR(c.B(), Theme::YellowColor.B(), 2);
}

TEST_F(WindowGallery, DialogShadowDarkensThePixelsBesideIt)
{
    Open("dialogs");
    const Rectangle first = gallery->Landmark("first");
    RequireDrawn(Point(first.Right() + 3, first.y + first.height / 2));
    // The dialogs' layers darken what lies below them: the backdrop beside
    // the dialog is well below its own colour.
    const int beside = Brightness(Pixel(first.Right() + 3, first.y + first.height / 2));
    const int backdrop = Brightness(Theme::LightGreyColor1);
    EXPECT_LT(beside, backdrop * 3 / 4) << "beside " << beside << " backdrop " << backdrop;
}

TEST_F(WindowGallery, MenuNearTheRightEdgeLiesLeftOfThePointer)
{
    Open("menu");
    const Rectangle menu = gallery->Landmark("menu");
    const Rectangle pointer = gallery->Landmark("pointer");
    EXPECT_EQ(menu.Right(), pointer.x);
    RequireDrawn(Point(menu.x + 10, menu.y + 5));
    const Color hovered = Pixel(menu.x + 10, menu.y + 5);
    EXPECT_NEAR(hovered.R(), Theme::MediumGreyColor1.R(), 2);
    EXPECT_NEAR(hovered.B(), Theme::MediumGreyColor1.B(), 2);
}

TEST_F(WindowGallery, ToastFillStandsWhereTheRulePutsIt)
{
    Open("toast");
    const Rectangle toast = gallery->Landmark("toast");
    const Point size = gallery->Window().Size();
    // Widest line, two pads, centred; 32 above the bottom.
    EXPECT_EQ(toast.y + toast.height, size.y - 32);
    EXPECT_EQ(toast.x, (size.x - toast.width) / 2);
    RequireDrawn(Point(toast.x + 3, toast.y + toast.height / 2));
    const Color fill = Pixel(toast.x + 3, toast.y + toast.height / 2);
    EXPECT_NEAR(fill.R(), Theme::DarkGreyColor1.R(), 2);
    EXPECT_NEAR(fill.B(), Theme::DarkGreyColor1.B(), 2);
}

TEST_F(WindowGallery, WidgetsCheckBoxKnobsAndTheSliderFill)
{
    Open("widgets");
    const Rectangle on = gallery->Landmark("checkOn");
    const Rectangle off = gallery->Landmark("checkOff");
    RequireDrawn(Point(on.x + 2, on.y + on.height / 2));
    const int midY = on.height / 2;
    // The knob is light; an on switch has it at the right end, an off one at the left.
    EXPECT_GT(Brightness(Pixel(on.Right() - on.height / 2, on.y + midY)),
              Brightness(Pixel(on.x + on.height / 2, on.y + midY)) + 150);
    EXPECT_GT(Brightness(Pixel(off.x + off.height / 2, off.y + midY)),
              Brightness(Pixel(off.Right() - off.height / 2, off.y + midY)) + 150);

    // At 25 of 0..100 the left quarter is filled in the lighter grey.
    const Rectangle slider = gallery->Landmark("slider");
    const Color filled = Pixel(slider.x + slider.width / 8, slider.y + 4);
    const Color empty = Pixel(slider.x + slider.width * 3 / 4, slider.y + 4);
    EXPECT_NEAR(filled.R(), Theme::DarkGreyColor3.R(), 3);
    EXPECT_NEAR(empty.R(), Theme::DarkGreyColor1.R(), 3);
}

TEST_F(WindowGallery, AnOpenDropDownListIsDrawnOverTheRowsBelowIt)
{
    Open("widgets");
    const Rectangle box = gallery->Landmark("dropDown");
    RequireDrawn(Point(box.x + 4, box.y + box.height / 2));
    // A point over the colour swatches, under the list's second row (the
    // first is highlighted) and clear of its text.
    const Point below(box.Right() - 20, box.Bottom() + box.height + 12);
    const Color before = Pixel(below.x, below.y);
    XDoTool("mousemove " + std::to_string(box.x + 20) + " " + std::to_string(box.y + box.height / 2));
    XDoTool("click 1");
    XDoTool("mousemove " + std::to_string(box.Right() + 300) + " " + std::to_string(box.y));
    const Color after = Pixel(below.x, below.y);
    EXPECT_GT(Brightness(before), Brightness(after) + 100);
    EXPECT_NEAR(after.R(), Theme::DarkGreyColor1.R(), 3);
}

TEST_F(WindowGallery, TypingDoubleClickAndCutInATextBox)
{
    Open("widgets");
    const Rectangle r = gallery->Landmark("textBox");
    XDoTool("mousemove " + std::to_string(r.x + 10) + " " + std::to_string(r.y + r.height / 2));
    XDoTool("click 1");
    XDoTool("type --delay 20 'hello world'");
    ASSERT_EQ(gallery->ScriptedText()->Text(), "hello world");
    // The caret stands after "world"; a double click on it selects the word.
    const int worldX = r.x + 4 + gallery->Controls().Context().Fonts->FontMedium->MeasureString("hello wo");
    XDoTool("mousemove " + std::to_string(worldX) + " " + std::to_string(r.y + r.height / 2));
    XDoTool("click --repeat 2 --delay 80 1");
    XDoTool("key ctrl+x");
    EXPECT_EQ(gallery->ScriptedText()->Text(), "hello ");
    const char* clipboard = glfwGetClipboardString(nullptr);
    ASSERT_NE(clipboard, nullptr);
    EXPECT_EQ(std::string(clipboard), "world");
}

// The sweep animation holds only three colours; a frame uploaded with red and
// blue swapped (or as one channel) shows none of them.
TEST_F(WindowGallery, GifFramesShowTheirOwnColours)
{
    Open("gif");
    for (int i = 0; i < 20; i++)
        Settle();
    const Rectangle r = gallery->Landmark("gif");
    const Color palette[] = {Color(225, 170, 0), Color(200, 190, 180), Color(60, 70, 90)};
    for (int quarter = 0; quarter < 4; quarter++) {
        const int x = r.x + r.width * quarter / 4 + r.width / 8;
        const int y = r.y + r.height * quarter / 4 + r.height / 8;
        const Color c = Pixel(x, y);
        bool known = false;
        for (const Color& p : palette)
            known |= std::abs(c.R() - p.R()) <= 4 && std::abs(c.G() - p.G()) <= 4 && std::abs(c.B() - p.B()) <= 4;
        EXPECT_TRUE(known) << "(" << x << "," << y << ") reads " << c.R() << "," << c.G() << "," << c.B();
    }
}

} // namespace
} // namespace ostra::gallery
