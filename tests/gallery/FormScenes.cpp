// The "forms" scene (buttons that open a framed dialog, a progress dialog
// over a 5 s worker and a value dialog at the pointer; the framed dialog is
// open at the start) and the "grid" scene (every column kind, 10 columns,
// 1000 rows).
#include <chrono>
#include <cstdio>
#include <thread>

#include "Gallery.h"
#include "controls/Panel.h"
#include "controls/dialogs/ProgressDialog.h"
#include "controls/dialogs/ValueInputDialog.h"
#include "controls/dialogs/WindowDialog.h"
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
    void Start()
    {
        worker = std::jthread([this](std::stop_token stop) {
            const int steps = 100;
            for (int i = 0; i <= steps && !stop.stop_requested(); i++) {
                if (ShouldAbort()) {
                    std::puts("task: aborted");
                    std::fflush(stdout);
                    return;
                }
                SetProgress("Step " + std::to_string(i) + " of " + std::to_string(steps), float(i) / steps);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            MarkTaskDone();
            std::puts("task: done");
            std::fflush(stdout);
        });
    }

private:
    std::jthread worker;
};

class TooltipDialog : public WindowDialog {
public:
    TooltipDialog(ControlWindow& win) : WindowDialog(win, "Window Dialog", DialogDefaultLargeDialog | DialogCanCancel)
    {
        SetInitialSize(360);
        InitControls();
        AddCustomButton("Reset");
        auto text = std::make_unique<Label>(Context(), "Hover a button for its tooltip. Enter accepts, Escape cancels.",
                                            true);
        text->Move(Margin(), TitleBarHeight() + Margin(), Width() - 2 * Margin(), 24);
        auto* label = AddOwnedControl(std::move(text));
        Resize(Width(), label->Bottom() + Margin() + BottomButtonsHeight());
        AcceptButton()->SetToolTip("Keeps the changes and closes the dialog.");
        CancelButton()->SetToolTip("Closes the dialog and forgets every change made in it since it opened, "
                                   "which is what Escape does as well.");
    }
};

} // namespace

void Gallery::BuildForms()
{
    auto keep = [this](auto control) {
        auto* raw = control.get();
        controls.push_back(std::move(control));
        return raw;
    };
    auto* backdrop = keep(std::make_unique<Panel>(context, Theme::DarkGreyColor2));
    backdrop->Move(0, 0, 1280, 720);
    root->AddControl(backdrop);
    static FloatFormatter valueFormat(1);
    auto button = [&](const std::string& text, int y, std::function<void()> action) {
        auto* b = keep(std::make_unique<Button>(context, "", text));
        b->SetTransparent(false);
        b->SetBackgroundColor(Theme::DarkGreyColor3);
        b->SetBorderColor(Theme::LightGreyColor1);
        b->Move(16, y, 200, 28);
        b->Click.Subscribe([action](Control*) { action(); });
        root->AddControl(b);
        landmarks.push_back({text, b->WindowRectangle()});
    };
    button("Window dialog", 16, [this, keep] {
        auto* d = keep(std::make_unique<TooltipDialog>(*controlWindow));
        d->ShowDialogAsync();
    });
    button("Progress dialog", 52, [this, keep] {
        auto* d = keep(std::make_unique<WorkerProgressDialog>(*controlWindow, "Exporting", "Rendering the song"));
        d->ShowDialogAsync();
        d->Start();
    });
    button("Value dialog", 88, [this, keep] {
        // Kept for the life of the process: the completion callback reads it
        // after the close, and the gallery has no owner for it.
        auto* input = new ValueInputDialog(*controlWindow, "Volume", 0.0f, -10.0f, 10.0f, valueFormat);
        input->ShowDialogAsync([input](DialogResult r) {
            if (r == DialogResult::OK)
                std::printf("value: %g\n", double(input->Value()));
            std::fflush(stdout);
        });
    });
    auto* first = keep(std::make_unique<TooltipDialog>(*controlWindow));
    first->ShowDialogAsync();
    for (int i = 0; i < 20; i++)
        root->TickWithChildren(1.0f / 30.0f);
    landmarks.push_back({"dialog", first->WindowRectangle()});
    if (first->AcceptButton())
        landmarks.push_back({"accept", first->AcceptButton()->WindowRectangle()});
    if (first->CancelButton())
        landmarks.push_back({"cancel", first->CancelButton()->WindowRectangle()});
    landmarks.push_back({"title", first->HeaderContainer()->WindowRectangle()});
}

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
    grid->Move(16, 16, 1248, grid->Height());
    root->AddControl(grid);
    GridTable table;
    static const char* notes[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    for (int i = 0; i < 1000; i++)
        table.push_back({i % 3 == 0, i == 0, "Instrument " + std::to_string(i + 1), "sample" + std::to_string(i) + ".wav",
                         std::string(i % 2 ? "Once" : "Loop"), int32_t(i % 101), std::string("Save"),
                         int32_t(i % 9 - 4), std::string(notes[i % 12]), int32_t(i % 16 + 1)});
    grid->UpdateData(std::move(table));
    grid->SetCellEnabled(2, 0, false);
    landmarks.push_back({"grid", grid->WindowRectangle()});
}

} // namespace ostra::gallery
