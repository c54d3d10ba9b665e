// The "widgets" scene (every leaf widget in a form inside a split
// container) and the "gif" scene (a GIF box playing a generated animation).
#include <gif_lib.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "Gallery.h"
#include "controls/PanelContainer.h"
#include "controls/dropdown/DropDown.h"
#include "controls/images/GifImageBox.h"
#include "controls/images/ImageBox.h"
#include "controls/layouts/GridLayout.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/layouts/SplitContainer.h"
#include "controls/text/FileTextBox.h"
#include "controls/text/TextBox.h"
#include "controls/values/NumericUpDown.h"
#include "controls/values/Slider.h"
#include "controls/widgets/Button.h"
#include "controls/widgets/CheckBox.h"
#include "controls/widgets/ColorPicker.h"
#include "controls/widgets/Label.h"
#include "controls/widgets/LargeButton.h"
#include "controls/widgets/LinkLabel.h"
#include "controls/widgets/LogTextBox.h"
#include "model/base/Palette.h"

namespace ostra::gallery {

namespace {

// A focus scope, so text entries and the drop-down can take keys.
class FormPanel : public PanelContainer {
public:
    FormPanel(const ControlContext& ctx, Color fill) : PanelContainer(ctx, fill, false) { SetManagesKeyboardFocus(true); }
};

// The write callback giflib calls for each piece of output. The user data is the vector given to
// EGifOpen, and returning the full length tells giflib that the write succeeded.
int AppendBytes(GifFileType* file, const GifByteType* data, int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(file->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// Four frames of a bar sweeping across, 250 ms each, looping.
std::vector<uint8_t> SweepGif(int width, int height)
{
    std::vector<uint8_t> out;
    int error = 0;
    // Passes the address of the vector as user data, so the vector has to stay in place until the
    // file is closed. If the encoder can't be made, the result is empty.
    GifFileType* file = EGifOpen(&out, AppendBytes, &error);
    if (!file)
        return out;
    GifColorType colors[4] = {{20, 24, 32}, {225, 170, 0}, {200, 190, 180}, {60, 70, 90}};
    // The colour count given to giflib must be a power of two, which four is.
    ColorMapObject* map = GifMakeMapObject(4, colors);
    // Selects GIF89a, the version that has the graphics control blocks used for the frame delays.
    EGifSetGifVersion(file, true);
    EGifPutScreenDesc(file, width, height, 2, 0, map);
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (int f = 0; f < 4; f++) {
        GraphicsControlBlock gcb{};
        // GIF delays count in hundredths of a second, so 25 is 250 ms.
        gcb.DelayTime = 25;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const size_t len = EGifGCBToExtension(&gcb, ext);
        // The control block applies to the image that follows it, so it is written before each
        // frame's descriptor.
        EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, int(len), ext);
        EGifPutImageDesc(file, 0, 0, width, height, false, nullptr);
        for (int y = 0; y < height; y++) {
            // Integer division cuts the picture into quarters. At a width of 320, frame 1 colours
            // x from 80 to 159 with entry 1; at a height of 180, it also colours y from 45 to 89
            // with entry 2. Where the two bars cross, the upright one wins, and the rest takes
            // entry 3.
            for (int x = 0; x < width; x++)
                row[size_t(x)] = x * 4 / width == f ? 1 : (y * 4 / height == f ? 2 : 3);
            EGifPutLine(file, row.data(), width);
        }
    }
    // Closing writes the end of the GIF and frees the encoder, so it must come before the bytes
    // are returned. The colour map is freed separately because giflib made its own copy of it.
    EGifCloseFile(file, &error);
    GifFreeMapObject(map);
    return out;
}

} // namespace

void Gallery::BuildWidgets()
{
    // The gallery starts GLFW itself rather than through the platform layer,
    // so the text entries get the GLFW clipboard directly.
    TextBoxHandler::Clipboard() = os::ClipboardText{
        [] {
            // GLFW returns null when the clipboard holds no text it can convert, which is passed
            // on as no value instead of building a string from null.
            const char* text = glfwGetClipboardString(nullptr);
            return text ? std::optional<std::string>(text) : std::nullopt;
        },
        [](const std::string& text) { glfwSetClipboardString(nullptr, text.c_str()); }, nullptr};
    // Hands a new control to the gallery's list, which owns it, and returns a plain pointer for
    // adding it to a parent and setting it up. The pointer is taken before the move and stays
    // valid, since moving the unique_ptr does not move the control.
    auto keep = [this](auto control) {
        auto* raw = control.get();
        controls.push_back(std::move(control));
        return raw;
    };
    const Point size = root->Size();
    auto* split = keep(std::make_unique<SplitContainer>(context, true, size.x, 640, 200, 200, false));
    split->Move(0, 0, size.x, size.y);
    root->AddControl(split);
    auto* form = keep(std::make_unique<FormPanel>(context, Theme::DarkGreyColor2));
    auto* side = keep(std::make_unique<FormPanel>(context, Theme::DarkGreyColor3));
    split->AddControl(form);
    split->AddControl(side);

    auto* layout = keep(std::make_unique<LinearLayout>(context, true, 8));
    layout->SetMargins(16, 16, 16, 16);
    layout->Move(0, 0, 600, 10);
    form->AddControl(layout);
    // Layout is held back while the rows are added and done once at ResumeLayout. The landmarks
    // are therefore read near the end of the function, when the rows have their final places.
    layout->SuspendLayout();
    // Each row is a grid of three columns and one row: the caption takes column 0 and the field
    // starts at column 1 and spans two. A field that needs more than the usual 24 pixels passes
    // its own height.
    auto row = [&](const std::string& caption, Control* field, int fieldHeight = 24) {
        auto* grid = keep(std::make_unique<GridLayout>(context, 3, 1, 8, 0));
        grid->Resize(560, fieldHeight);
        auto* label = keep(std::make_unique<Label>(context, caption));
        grid->AddControl(label, 0, 0);
        grid->AddControl(field, 1, 0, 2, 1);
        layout->AddControl(grid);
    };
    auto* name = keep(std::make_unique<TextBox>(context, "", 64));
    row("Name", name);
    row("Sample folder", keep(std::make_unique<FileTextBox>(context, "/home/user/samples")));
    auto* loopOn = keep(std::make_unique<CheckBox>(context, true, ""));
    row("Loop", loopOn);
    auto* loopOff = keep(std::make_unique<CheckBox>(context, false, ""));
    row("Release", loopOff);
    row("Octave", keep(std::make_unique<NumericUpDown>(context, 4.0f, 0.0f, 8.0f, 1.0f)));
    auto* slider = keep(std::make_unique<Slider>(context, 25.0, 0.0, 100.0));
    row("Volume", slider);
    std::vector<std::string> waves{"Square", "Triangle", "Sawtooth", "Noise", "Pulse 12.5 %", "Pulse 25 %"};
    auto* dropDown = keep(std::make_unique<DropDown>(context, waves, 0));
    row("Wave", dropDown);
    auto* picker = keep(std::make_unique<ColorPicker>(context, Palette::ColorAt(3, 0), true));
    // The width is set before the height is read on the next line, so the row is sized for the
    // picker as it will be shown.
    picker->SetDesiredWidth(360, -1);
    row("Colour", picker, picker->Height());
    // The two buttons sit in a layout of their own, so they are added to the form as a single
    // entry and not through the caption grid.
    auto* buttons = keep(std::make_unique<LinearLayout>(context, false, 8));
    buttons->Resize(10, 28);
    auto* ok = keep(std::make_unique<Button>(context, "", "OK"));
    ok->SetTransparent(false);
    ok->SetBackgroundColor(Theme::DarkGreyColor4);
    ok->SetRoundedTop(true);
    ok->SetRoundedBottom(true);
    ok->Resize(100, 28);
    auto* cancel = keep(std::make_unique<Button>(context, "", "Cancel"));
    cancel->SetTransparent(false);
    cancel->SetBackgroundColor(Theme::DarkGreyColor4);
    cancel->SetBorderColor(Theme::LightGreyColor1);
    cancel->SetRoundedTop(true);
    cancel->Resize(100, 28);
    buttons->AddControl(ok);
    buttons->AddControl(cancel);
    layout->AddControl(buttons);
    auto* note = keep(std::make_unique<Label>(
        context, "A multi-line label wraps its text to the width of the form and grows the layout.", true));
    note->SetMinimumNumberOfLines(2);
    layout->AddControl(note);
    layout->AddControl(keep(std::make_unique<LinkLabel>(context, "Project page", "https://example.org")));
    layout->ResumeLayout();

    auto* sideLayout = keep(std::make_unique<LinearLayout>(context, true, 8));
    // Margins, place and anchor are set before the layout joins its pane; the starting width is
    // the one the pane has at that point.
    sideLayout->SetMargins(12, 12, 16, 16);
    sideLayout->Move(0, 0, side->Width(), 10);
    sideLayout->SetAnchor(AnchorTopAndSides);
    side->AddControl(sideLayout);
    const std::string description = "A tile with an icon, a title and a description that wraps to its width.";
    auto* tile = keep(std::make_unique<LargeButton>(context, "Instrument", "Large button", &description, Theme::LightGreyColor1,
                                                    Theme::DarkGreyColor4));
    sideLayout->AddControl(tile);
    auto* log = keep(std::make_unique<LogTextBox>(context, 8));
    sideLayout->AddControl(log);
    // Adds twelve lines to a log box created with 8, so more text arrives than that number.
    for (int i = 1; i <= 12; i++)
        log->AddLine("Rendering pattern " + std::to_string(i) + " of 12");
    auto* black = keep(std::make_unique<ImageBox>(context, ""));
    black->Resize(10, 40);
    sideLayout->AddControl(black);

    // The switch's rectangle is relative to its check box, while landmarks are in window pixels. A
    // box at 200,80 with its switch at 4,2 gives 204,82, and the size is unchanged.
    auto switchRect = [](CheckBox* box) {
        const Rectangle r = box->GetCheckBoxRect();
        return Rectangle(box->WindowPosition() + Point(r.x, r.y), Point(r.width, r.height));
    };
    landmarks.push_back({"checkOn", switchRect(loopOn)});
    landmarks.push_back({"checkOff", switchRect(loopOff)});
    landmarks.push_back({"slider", slider->WindowRectangle()});
    landmarks.push_back({"dropDown", dropDown->WindowRectangle()});
    landmarks.push_back({"textBox", name->WindowRectangle()});
    // A plain pointer to a control that the gallery's list owns, so it is valid as long as the
    // gallery keeps its controls.
    scriptedText = name;
}

// The box and the generated animation are both 320 by 180, so the frames need no scaling to fill
// it.
void Gallery::BuildGif()
{
    auto box = std::make_unique<GifImageBox>(context);
    box->Move(40, 40, 320, 180);
    box->LoadGifFromBytes(SweepGif(320, 180));
    // The root gets a plain pointer while the unique_ptr still owns the box. The last line moves
    // that ownership into the gallery's list, without which the box would be destroyed on return.
    root->AddControl(box.get());
    landmarks.push_back({"gif", box->WindowRectangle()});
    controls.push_back(std::move(box));
}

} // namespace ostra::gallery
