// The "forms" scene (keys, and buttons, that open a property dialog with a
// row of every kind (P), a multi-page dialog (M), a progress dialog over a
// 5 s worker (G), a value dialog at the pointer (V) and a framed dialog with
// tooltips) and the "grid" scene (every column kind, 10 columns, 1000
// rows).
#include <chrono>
#include <cstdio>
#include <thread>

#include "Gallery.h"
#include "controls/Panel.h"
#include "controls/PanelContainer.h"
#include "controls/dialogs/MultiPropertyDialog.h"
#include "controls/dialogs/ProgressDialog.h"
#include "controls/dialogs/PropertyDialog.h"
#include "controls/dialogs/ValueInputDialog.h"
#include "controls/dialogs/WindowDialog.h"
#include "controls/forms/PropertyPage.h"
#include "controls/grid/Grid.h"
#include "controls/widgets/Button.h"
#include "controls/widgets/Label.h"
#include "platform/formatters/FloatFormatter.h"

namespace ostra::gallery {

namespace {

// Owns its worker: the thread is joined before the dialog it reports to goes.
class WorkerProgressDialog : public ProgressDialog {
public:
    using ProgressDialog::ProgressDialog;
    // Show the dialog before calling this, as openProgress does. The lambda holds a bare pointer
    // to the dialog, so the dialog must stay at its address until the thread ends.
    void Start()
    {
        // Because the lambda takes a stop_token, std::jthread passes in its own. Destroying the
        // jthread requests a stop and then joins, so the loop sees the request after at most about
        // one 50 ms sleep.
        worker = std::jthread([this](std::stop_token stop) {
            const int steps = 100;
            for (int i = 0; i <= steps && !stop.stop_requested(); i++) {
                // The abort is cooperative: it is polled once a step, and returning here skips
                // MarkTaskDone().
                if (ShouldAbort()) {
                    std::puts("task: aborted");
                    // Flushed at once, since stdout is fully buffered when it goes to a pipe or
                    // file and the line could otherwise show up much later.
                    std::fflush(stdout);
                    return;
                }
                // The loop includes both ends, so the fraction runs from 0 to exactly 1. The cast
                // comes before the division: step 50 gives 0.5, where integer division would give
                // 0.
                SetProgress("Step " + std::to_string(i) + " of " + std::to_string(steps), float(i) / steps);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            MarkTaskDone();
            std::puts("task: done");
            std::fflush(stdout);
        });
    }

private:
    // A member of the derived class is destroyed before its base, so the join happens while the
    // ProgressDialog part that the thread calls into still exists.
    std::jthread worker;
};

// Lays out one label between the title bar and the bottom buttons, then sizes the frame from it.
// The height thus follows the title bar, margin and button heights instead of being fixed.
class TooltipDialog : public WindowDialog {
public:
    TooltipDialog(ControlWindow& win) : WindowDialog(win, "Window Dialog", DialogDefaultLargeDialog | DialogCanCancel)
    {
        // The width has to be set before the label is placed, because the label takes Width() less
        // one margin on each side.
        SetInitialSize(360);
        InitControls();
        AddCustomButton("Reset");
        auto text = std::make_unique<Label>(Context(), "Hover a button for its tooltip. Enter accepts, Escape cancels.",
                                            true);
        text->Move(Margin(), TitleBarHeight() + Margin(), Width() - 2 * Margin(), 24);
        // Ownership passes to the dialog here, so the layout below goes on with the returned
        // pointer; the unique_ptr is empty after the move.
        auto* label = AddOwnedControl(std::move(text));
        // Only the height changes: the label's bottom edge, one margin, then the strip for the
        // buttons.
        Resize(Width(), label->Bottom() + Margin() + BottomButtonsHeight());
        AcceptButton()->SetToolTip("Keeps the changes and closes the dialog.");
        CancelButton()->SetToolTip("Closes the dialog and forgets every change made in it since it opened, "
                                   "which is what Escape does as well.");
    }
};

// One row of every kind the page offers (an image row adds nothing).
void FillEveryKind(PropertyPage& page)
{
    static const std::vector<std::string> modes{"Loop", "Once", "Ping-pong"};
    static const std::vector<bool> channels{true, false, true};
    static const std::string description = "Opens the sequencer";
    // Handed to the page by address, so it has static storage and outlives every dialog filled
    // from it.
    static const FloatFormatter tempoFormat(0);
    page.AddTextBox("Name", "Song 1", 32, "The song's name.");
    page.AddFileTextBox("Folder", "/home/user/songs", 0, "Where renders go.");
    page.AddColoredTextBox("Colour preview", Color(0xFF4080C0u));
    page.AddNumericUpDown("Tempo", 120, 20, 400, 1, "Beats a minute.", &tempoFormat);
    // The cast truncates instead of rounding: 0.5 shows "50 %" and 0.999 shows "99 %".
    page.AddSlider("Mix", 0.5, 0.0, 1.0, [](double v) { return std::to_string(int(v * 100)) + " %"; });
    page.AddCheckBox("Loop", true, "Plays from the loop point again.");
    page.AddLabelCheckBox("Follow playback", false);
    page.AddDropDownList("Mode", modes, std::string("Once"));
    // The flags pair with the items by position, so Square 1 and Noise start checked and Square 2
    // does not. Keep both lists the same length.
    page.AddCheckBoxList("Channels", {"Square 1", "Square 2", "Noise"}, &channels, "", 3);
    page.AddRadioButtonList("Output", {"Speakers", "Headphones"}, 0, "", 2);
    // Each inner list is one row, with its cells in the order of the columns declared below: a
    // text for Name, then an integer within 0 to 9 for Level.
    const GridTable grid{{std::string("Kick"), int32_t(3)}, {std::string("Snare"), int32_t(5)}};
    page.AddGrid("Drums", {ColumnDesc("Name", 0.6f, ColumnType::Label), ColumnDesc("Level", 0.4f, 0, 9)}, &grid, 3);
    page.AddColorPicker(Color(0xFF4080C0u));
    page.AddLabel("Length", "2:30");
    page.AddLinkLabel("Help", "Manual", "https://example.org/manual");
    page.AddButton("Samples", "Browse...");
    page.AddLargeButton("", "Large button", &description, Theme::LightGreyColor1, Theme::DarkGreyColor3);
    // Two lines instead of fifteen, so the whole form fits the window.
    const int log = page.AddLogTextBox(std::nullopt);
    // Multiplying before dividing keeps integer rounding to the last step; a 300 high box becomes
    // 600 / 15 = 40.
    page.GetControl(log)->Resize(page.LayoutWidth(), page.GetControl(log)->Height() * 2 / 15);
    page.AppendText(log, "Rendering started.");
    page.AppendText(log, "Channel 1 of 3.");
    page.AddProgressBar("Progress");
    // The bar is addressed as the last row, so this must directly follow AddProgressBar(). A row
    // added in between would receive the 0.4 instead.
    page.SetPropertyValue(page.PropertyCount() - 1, 0.4f);
    page.AddRadioButton("Quality", "High", true);
    page.AddImageBox("Image");
    // Called once all rows are in, as for every page in these scenes.
    page.Build();
}

} // namespace

// Defines one opener per dialog and shares it between the key handler and the buttons, so both
// routes do the same thing. The openers run long after this method has returned, so they capture
// by value and make a fresh dialog each time.
void Gallery::BuildForms()
{
    // Moves a control into the gallery's list and returns a plain pointer, read before the move
    // empties the unique_ptr. Nothing here takes entries out again, so each dialog opened stays in
    // the list until the gallery is destroyed.
    auto keep = [this](auto control) {
        auto* raw = control.get();
        controls.push_back(std::move(control));
        return raw;
    };
    // With a clip region of its own it is drawn over the root's panes.
    auto* backdrop = keep(std::make_unique<PanelContainer>(context, Theme::DarkGreyColor2, false));
    backdrop->Move(0, 0, 1280, 720);
    backdrop->SetClipRegionEnabled(true);
    root->AddControl(backdrop);
    // Static, so openValue can use it without capturing it and it is still there when the dialog
    // opens later.
    static FloatFormatter valueFormat(1);
    auto openProperties = [this, keep] {
        auto* d = keep(std::make_unique<PropertyDialog>(*controlWindow, "Every row", DialogDefaultSmallDialog, 300));
        FillEveryKind(d->Properties());
        d->ShowDialogAsync();
    };
    auto openPages = [this, keep] {
        auto* d = keep(
            std::make_unique<MultiPropertyDialog>(*controlWindow, "Settings", DialogDefaultLargeDialog, 570, 150));
        PropertyPage& general = d->AddPropertyPage("General", "");
        general.AddTextBox("Name", "Song 1");
        general.AddCheckBox("Open last project", true);
        general.AddNumericUpDown("Auto-save minutes", 2, 1, 60, 1);
        general.Build();
        PropertyPage& hidden = d->AddPropertyPage("Hidden", "");
        hidden.AddLabel("Hidden", "Never shown");
        hidden.Build();
        // Pages count from 0 in the order they were added, so 1 is the "Hidden" page just built.
        d->SetPageVisible(1, false);
        PropertyPage& audio = d->AddPropertyPage("Audio", "", true);
        audio.AddDropDownList("Device", {"Default", "Null device"}, std::string("Default"));
        audio.AddSlider("Volume", 0.8, 0.0, 1.0);
        audio.Build();
        d->ShowDialogAsync();
    };
    auto openProgress = [this, keep] {
        auto* d = keep(std::make_unique<WorkerProgressDialog>(*controlWindow, "Exporting", "Rendering the song"));
        d->ShowDialogAsync();
        // Started after the dialog is shown, so the first progress report reaches a dialog that is
        // already open.
        d->Start();
    };
    auto openValue = [this] {
        // Kept for the life of the process: the completion callback reads it
        // after the close, and the gallery has no owner for it.
        auto* input = new ValueInputDialog(*controlWindow, "Volume", 0.0f, -10.0f, 10.0f, valueFormat);
        // Runs when the dialog closes, whatever the result, but the value is printed only for OK.
        input->ShowDialogAsync([input](DialogResult r) {
            if (r == DialogResult::OK)
                std::printf("value: %g\n", double(input->Value()));
            std::fflush(stdout);
        });
    };
    // Copies the openers, since the handler outlives this method. Gallery::KeyUp() calls it, so a
    // dialog opens when the key is released.
    sceneKeys = [=](KeyEventArgs& e) {
        switch (e.Key()) {
        case Keys::P:
            openProperties();
            break;
        case Keys::M:
            openPages();
            break;
        case Keys::G:
            openProgress();
            break;
        case Keys::V:
            openValue();
            break;
        default:
            // Leaves before MarkHandled(), so keys without a dialog stay unhandled.
            return;
        }
        e.MarkHandled();
    };
    // Capturing by reference is enough here because the helper is called only within this method.
    // The click handler lives on, so it copies its action.
    auto button = [&](const std::string& text, int y, std::function<void()> action) {
        auto* b = keep(std::make_unique<Button>(context, "", text));
        b->SetTransparent(false);
        b->SetBackgroundColor(Theme::DarkGreyColor3);
        b->SetBorderColor(Theme::LightGreyColor1);
        b->Move(16, y, 200, 28);
        b->Click.Subscribe([action](Control*) { action(); });
        backdrop->AddControl(b);
        // Read after Move() and AddControl(), when the button has both its position and its
        // parent.
        landmarks.push_back({text, b->WindowRectangle()});
    };
    // The buttons are 28 high and 36 apart, which leaves gaps of 8: 16, 52, 88, 124, 160.
    button("Property dialog (P)", 16, openProperties);
    button("Multi-page dialog (M)", 52, openPages);
    button("Progress dialog (G)", 88, openProgress);
    button("Value dialog (V)", 124, openValue);
    // This dialog has no key in sceneKeys; the button is its only way in.
    button("Window dialog", 160, [this, keep] {
        auto* d = keep(std::make_unique<TooltipDialog>(*controlWindow));
        d->ShowDialogAsync();
    });
}

// Puts a grid with generated rows over a plain backdrop. The values come from the row number
// alone, so each run shows the same table.
void Gallery::BuildGrid()
{
    auto keep = [this](auto control) {
        auto* raw = control.get();
        controls.push_back(std::move(control));
        return raw;
    };
    auto* backdrop = keep(std::make_unique<Panel>(context, Theme::DarkGreyColor2));
    backdrop->Move(0, 0, 1280, 720);
    root->AddControl(backdrop);
    // The order is binding: each row built below lists its ten cells in this same sequence.
    std::vector<ColumnDesc> columns{
        ColumnDesc("On", 0.0f, ColumnType::CheckBox),
        ColumnDesc("Solo", 0.0f, ColumnType::Radio),
        ColumnDesc("Name", 0.15f, ColumnType::Label),
        ColumnDesc("File", 0.15f, ColumnType::Button),
        ColumnDesc("Mode", 0.1f, std::vector<std::string>{"Loop", "Once", "Ping-pong"}),
        ColumnDesc("Level", 0.15f, 0, 100, [](double v) { return DefaultFormat(v) + " %"; }),
        ColumnDesc("Icon", 0.0f, ColumnType::Image),
        ColumnDesc("Octave", 0.12f, -4, 4),
        ColumnDesc("Note", 0.1f, ColumnType::Label),
        ColumnDesc("Channel", 0.1f, 1, 16),
    };
    auto* grid = keep(std::make_unique<Grid>(context, std::move(columns), 30, true));
    // 1248 is the 1280 wide backdrop less 16 on each side; the height stays as the grid has
    // already set it.
    grid->Move(16, 16, 1248, grid->Height());
    root->AddControl(grid);
    GridTable table;
    static const char* notes[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // The remainders keep numbers inside their column's range: Level 0 to 100, Octave -4 to 4,
    // Channel 1 to 16. Row 100, for example, is "Instrument 101" with sample100.wav, Loop, level
    // 100, octave -3, note E and channel 5. Only row 0 has its radio cell set.
    for (int i = 0; i < 1000; i++)
        table.push_back({i % 3 == 0, i == 0, "Instrument " + std::to_string(i + 1), "sample" + std::to_string(i) + ".wav",
                         std::string(i % 2 ? "Once" : "Loop"), int32_t(i % 101), std::string("Save"),
                         int32_t(i % 9 - 4), std::string(notes[i % 12]), int32_t(i % 16 + 1)});
    // The table is moved out, so it must not be read afterwards.
    grid->UpdateData(std::move(table));
    grid->SetCellEnabled(2, 0, false);
    landmarks.push_back({"grid", grid->WindowRectangle()});
}

} // namespace ostra::gallery
