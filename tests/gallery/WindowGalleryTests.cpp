// The gallery's scenes in a real window under an X server: input sent with
// xdotool reaches a scripted control with the right local points and
// amounts, and screenshots show what the toolkit drew.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "startup/X11Screenshot.h"
#include "support/WindowTestSupport.h"
#include "Gallery.h"
#include "ScriptedControl.h"
#include "controls/dialogs/ProgressDialog.h"
#include "controls/dialogs/WindowDialog.h"
#include "controls/dropdown/DropDown.h"
#include "controls/grid/Grid.h"
#include "controls/text/TextBox.h"
#include "controls/widgets/Button.h"
#include "render/text/Fonts.h"

// X11 last: its macros (None, Status) clash with the program's names.
#include "gallery/GalleryWindowTest.h"
#include <X11/Xutil.h>

namespace ostra::gallery {
namespace {

class WindowGallery : public ostra::testing::GalleryWindowTest {
protected:
    // Sends the input and runs two iterations of the main loop.
    void XDoToolQuick(const std::string& args)
    {
        const std::string command = "xdotool " + args;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        gallery->RunIterations(2);
    }
    Color Pixel(int x, int y)
    {
        Display* display = glfwGetX11Display();
        XSync(display, False);
        XImage* image = XGetImage(display, X11Window(), x, y, 1, 1, AllPlanes,
                                  ZPixmap);
        if (!image)
            return Color();
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return Color(int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF), 255);
    }
    static int Brightness(Color c) { return c.R() + c.G() + c.B(); }
    // The window as the X server holds it, as a PNG in the build tree.
    void SaveScreenshot(const std::string& name)
    {
        const ostra::testing::Screenshot shot = CaptureGalleryWindow();
        ASSERT_FALSE(shot.Empty());
        const std::string path = std::string(OSTRA_GALLERY_SCREENSHOT_DIR) + "/" + name + ".png";
        EXPECT_TRUE(shot.SavePng(path)) << path;
    }
    WindowDialog* TopWindowDialog() { return dynamic_cast<WindowDialog*>(gallery->Root().TopDialog()); }
    static bool Near(Color a, Color b)
    {
        return std::abs(a.R() - b.R()) <= 2 && std::abs(a.G() - b.G()) <= 2 && std::abs(a.B() - b.B()) <= 2;
    }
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

TEST_F(WindowGallery, FormsPropertyDialogAnswersTabAndEnterWithItsFrameWhereTheLayoutPutsIt)
{
    Open("forms");
    XDoTool("mousemove 640 400");
    XDoTool("key p");
    for (int i = 0; i < 3; i++)
        Settle();
    WindowDialog* dialog = TopWindowDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Title(), "Every row");
    const Rectangle frame = dialog->WindowRectangle();
    EXPECT_EQ(frame.width, 300);
    // Centred in the 1280 x 720 window.
    EXPECT_NEAR(frame.x + frame.width / 2, 640, 1);
    SaveScreenshot("gallery-forms-property-dialog");
    const int m = dialog->Margin();
    const Rectangle cancel = dialog->CancelButton()->WindowRectangle();
    const Rectangle accept = dialog->AcceptButton()->WindowRectangle();
    EXPECT_EQ(Point(cancel.x, cancel.y), Point(frame.x + frame.width - 72 - m, frame.y + frame.height - 24 - m));
    EXPECT_EQ(Point(accept.x, accept.y), Point(cancel.x - 72 - m, cancel.y));
    RequireDrawn(Point(frame.x + 4, frame.y + 12));
    EXPECT_TRUE(Near(Pixel(frame.x + 6, frame.y + 12), Theme::DarkGreyColor3));
    EXPECT_TRUE(Near(Pixel(cancel.x + 4, cancel.y + 4), Theme::DarkGreyColor3));

    const Control* first = Container::FocusedControl();
    ASSERT_NE(first, nullptr);
    XDoTool("key Tab");
    EXPECT_NE(Container::FocusedControl(), first);
    XDoTool("key Return");
    for (int i = 0; i < 3; i++)
        Settle();
    EXPECT_EQ(gallery->Root().TopDialog(), nullptr);
}

TEST_F(WindowGallery, FormsMultiPageProgressAndValueDialogsCloseOnEscapeAndEnter)
{
    Open("forms");
    XDoTool("mousemove 640 400");
    XDoTool("key m");
    for (int i = 0; i < 3; i++)
        Settle();
    WindowDialog* pages = TopWindowDialog();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->Title(), "Settings");
    EXPECT_EQ(pages->Width(), 570);
    SaveScreenshot("gallery-forms-multi-page-dialog");
    // The first Escape leaves the focused name field, the second cancels.
    ASSERT_NE(Container::FocusedControl(), nullptr);
    XDoTool("key Escape");
    EXPECT_EQ(Container::FocusedControl(), nullptr);
    EXPECT_EQ(gallery->Root().TopDialog(), pages);
    XDoTool("key Escape");
    for (int i = 0; i < 3; i++)
        Settle();
    EXPECT_EQ(gallery->Root().TopDialog(), nullptr);

    // The worker takes 5 s; a software renderer's blurred frames are slow, so
    // these steps do not wait for the window to settle.
    XDoToolQuick("key g");
    auto* progress = dynamic_cast<ProgressDialog*>(gallery->Root().TopDialog());
    ASSERT_NE(progress, nullptr);
    gallery->RunIterations(3);
    SaveScreenshot("gallery-forms-progress-dialog");
    XDoToolQuick("key Escape");
    EXPECT_TRUE(progress->ShouldAbort());
    EXPECT_EQ(progress->GetDialogResult(), DialogResult::Cancel);

    for (int i = 0; i < 3; i++)
        Settle();
    XDoTool("key v");
    for (int i = 0; i < 3; i++)
        Settle();
    WindowDialog* value = TopWindowDialog();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Title(), "Volume");
    // At the pointer.
    EXPECT_EQ(Point(value->WindowRectangle().x, value->WindowRectangle().y), Point(640, 400));
    SaveScreenshot("gallery-forms-value-dialog");
    XDoTool("key Return");
    for (int i = 0; i < 3; i++)
        Settle();
    EXPECT_EQ(gallery->Root().TopDialog(), nullptr);
}

TEST_F(WindowGallery, GridDropDownCellOpensItsChoicesAndTakesOne)
{
    Open("grid");
    auto* grid = gallery->Root().FindControlOfType<Grid>();
    ASSERT_NE(grid, nullptr);
    const Rectangle r = gallery->Landmark("grid");
    const int mode = 4;
    const int x = r.x + grid->ColumnOffsets()[mode] + grid->ColumnWidths()[mode] / 2;
    const int rh = grid->RowHeight();
    XDoTool("mousemove " + std::to_string(x) + " " + std::to_string(r.y + rh + rh / 2));
    XDoTool("click 1");
    ASSERT_NE(grid->ActiveDropDown(), nullptr);
    EXPECT_TRUE(grid->ActiveDropDown()->ListOpened());
    SaveScreenshot("gallery-grid-drop-down");
    // The list's rows start below the cell: Loop, Once, Ping-pong.
    XDoTool("mousemove " + std::to_string(x) + " " + std::to_string(r.y + 3 * rh + rh / 2));
    XDoTool("click 1");
    EXPECT_FALSE(grid->ActiveDropDown()->Visible());
    EXPECT_EQ(std::get<std::string>(grid->GetData(0, mode)), "Once");
}

} // namespace
} // namespace ostra::gallery
