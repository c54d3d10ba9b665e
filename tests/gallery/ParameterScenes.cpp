// The parameter panels of an instrument channel and its YM2612 generator on
// a project of their own, with their own undo history (Ctrl+Z, Ctrl+Y), and
// a stack of accordion headers.
#include <string>
#include <typeinfo>

#include "Gallery.h"
#include "app/StandardErrorLog.h"
#include "app/panels/ParameterPanelHost.h"
#include "app/panels/ParameterProviderPanel.h"
#include "app/panels/ParameterTabRow.h"
#include "app/panels/StandalonePanelServices.h"
#include "controls/PanelContainer.h"
#include "controls/accordion/AccordionButton.h"
#include "controls/accordion/AccordionExpandablePanel.h"
#include "controls/accordion/AccordionVerticalLayout.h"
#include "controls/parameters/ParameterButton.h"
#include "controls/parameters/ParameterCheckBox.h"
#include "controls/parameters/ParameterColorPicker.h"
#include "controls/parameters/ParameterList.h"
#include "controls/parameters/ParameterSlider.h"
#include "controls/parameters/ParameterTextBox.h"
#include "controls/widgets/Label.h"
#include "generators/GeneratorKinds.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"
#include "platform/localization/Localization.h"
#include "platform/log/Log.h"

namespace ostra::gallery {

// The casts run in order and the first match wins, so a class derived from another one listed here
// would have to be tested before its base. Null means the control has no name to log, and callers
// use that to leave it out of their lines.
const char* ParameterControlClassName(const Control& c)
{
    if (dynamic_cast<const ParameterSlider*>(&c))
        return "ParameterSlider";
    if (dynamic_cast<const ParameterList*>(&c))
        return "ParameterList";
    if (dynamic_cast<const ParameterCheckBox*>(&c))
        return "ParameterCheckBox";
    if (dynamic_cast<const ParameterColorPicker*>(&c))
        return "ParameterColorPicker";
    if (dynamic_cast<const ParameterButton*>(&c))
        return "ParameterButton";
    if (dynamic_cast<const ParameterTextBox*>(&c))
        return "ParameterTextBox";
    if (dynamic_cast<const ParameterTabRow*>(&c))
        return "ParameterTabRow";
    return nullptr;
}

namespace {

// Writes one line per scope, so a transaction that ends with two scopes gives two lines with the
// same word in front.
void LogStep(const char* what, const TransactionScopeList& scopes)
{
    for (const TransactionScopeAndId& s : scopes)
        Log::LogMessage(LogSeverity::Info, std::string("undo: ") + what + " " + s.ToString());
}

// The project, history and panels of the scene; the panels themselves are
// owned by the root.
struct ParameterScene : ParameterPanelHost {
    ParameterScene(Gallery& g) : gallery(g), project(true), undo(&project, nullptr), services(project, undo)
    {
        // Both handlers capture nothing, so they don't depend on the lifetime of the scene.
        undo.TransactionEnded.Subscribe([](const TransactionScopeList& s, TransactionFlags) { LogStep("ended", s); });
        undo.TransactionAborted.Subscribe(
            [](const TransactionScopeList& s, TransactionFlags) { LogStep("aborted", s); });
        // The instrument has to exist first: the generator is created on it and the channel is
        // created for it. Taking the first song without a check relies on the new project already
        // holding one.
        Instrument* instrument = project.CreateInstrument("FM Lead");
        generator = instrument->CreateGenerator(GeneratorType::YM2612FM);
        channel = project.Songs()[0]->CreateChannel(ChannelType::Instrument, {}, instrument)->AsInstrument();
    }

    // Both arguments are ignored: whichever panel asks, the whole set is rebuilt.
    void RecreateControls(bool, const void*) override { Build(); }
    // The map lives in the scene and not in a panel, so its contents outlast the panels that Build
    // replaces.
    std::unordered_map<int32_t, int32_t>& SelectedTabMap() override { return tabs; }
    // The scene does not scroll, so the position is reported as zero and a new one is dropped.
    int VerticalScroll() const override { return 0; }
    void SetVerticalScroll(int) override {}

    // Runs once from BuildParameters and again for each RecreateControls. The stage is kept
    // between runs, while the panels are taken off it and made anew from the current state of the
    // project.
    void Build()
    {
        const ControlContext& ctx = gallery.Controls().Context();
        if (!stage) {
            // A clipped stage of its own, so the root's panes do not cover it.
            stage = gallery.Root().AddOwnedControl(std::make_unique<PanelContainer>(ctx, Theme::DarkGreyColor2, true));
            stage->Move(10, 50, 1260, 640);
            stage->SetClipRegionEnabled(true);
        }
        // The vector holds plain pointers, so it is emptied along with the stage. Otherwise
        // LogControls would go on to walk panels that were already removed.
        for (ParameterProviderPanel* p : panels)
            stage->RemoveControl(p);
        panels.clear();
        // The generator has eight tabs: its panel gets the room their names need.
        struct Place {
            IParameterController* controller;
            int x, width;
        };
        // On the stage of 1260 pixels the channel's panel spans 20 to 400 and the generator's 420
        // to 1220, which leaves a gap of 20 between them. The order matters too: BuildParameters
        // takes panels[0] for the channel and panels[1] for the generator.
        for (const Place& place : {Place{channel, 20, 380}, Place{generator, 420, 800}}) {
            auto panel =
                std::make_unique<ParameterProviderPanel>(ctx, *this, services, place.controller, "", 4, channel);
            // Only the position and the width are imposed; the height is the one the panel already
            // has.
            panel->Move(place.x, 20, place.width, panel->Height());
            panels.push_back(stage->AddOwnedControl(std::move(panel)));
        }
        // Comes after both panels are placed, because the lines give window positions.
        LogControls();
    }

    // Gathers the controls of both panels and writes a line for each one that has a parameter
    // class name and is visible along with its parents. A slider might give "control:
    // ParameterSlider Volume 40,90 200x16".
    void LogControls()
    {
        std::vector<Control*> all;
        for (ParameterProviderPanel* p : panels)
            p->GetAllControlsOfType(all, true);
        for (Control* c : all) {
            const char* name = ParameterControlClassName(*c);
            if (!name || !c->VisibleAndParents())
                continue;
            // A named control that is not a ParameterControlBase has no caption to ask for. Its
            // line then carries two spaces between the class name and the position.
            const auto* base = dynamic_cast<const ParameterControlBase*>(c);
            const std::string caption = base ? base->Text() : "";
            const Rectangle r = c->WindowRectangle();
            Log::LogMessage(LogSeverity::Info, std::string("control: ") + name + " " + caption + " " +
                                                   std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                                                   std::to_string(r.width) + "x" + std::to_string(r.height));
        }
    }

    void Undo()
    {
        if (!undo.CanUndo())
            return;
        // The scope and the object id are read before the step is undone, since afterwards the
        // history would answer for a different entry.
        Log::LogMessage(LogSeverity::Info, "undo: undone " + std::string(TransactionScopeName(undo.UndoScope())) +
                                               " " + std::to_string(undo.UndoObjectId()));
        undo.Undo();
        // The change comes from the history and not from a control, so the window is told to draw
        // again.
        gallery.Controls().MarkDirty();
    }

    void Redo()
    {
        if (!undo.CanRedo())
            return;
        // As in Undo, the entry is described before Redo moves past it.
        Log::LogMessage(LogSeverity::Info, "undo: redone " + std::string(TransactionScopeName(undo.RedoScope())) +
                                               " " + std::to_string(undo.RedoObjectId()));
        undo.Redo();
        gallery.Controls().MarkDirty();
    }

    Gallery& gallery;
    // The order of these three members matters: the history takes the project's address and the
    // services take both, so each is built after what it refers to and destroyed before it.
    Project project;
    UndoRedoManager undo;
    StandalonePanelServices services;
    Generator* generator = nullptr;
    InstrumentChannel* channel = nullptr;
    // Null until the first Build, which uses that to tell whether the stage has to be made.
    PanelContainer* stage = nullptr;
    std::vector<ParameterProviderPanel*> panels;
    std::unordered_map<int32_t, int32_t> tabs;
};

} // namespace

// The scenes' lines go to standard error unless a test listens itself.
void LogToStandardErrorUnlessListened()
{
    // Static, because the log keeps a pointer to it that must stay valid after this call and after
    // the gallery is gone.
    static StandardErrorLog output;
    if (!Log::LogOutput())
        Log::SetLogOutput(&output, LogSeverity::Info);
}

// The log output, the localization and the generator kinds are set up before the scene, whose
// constructor already creates a generator and whose Build makes the panels and logs them.
// Landmarks come last, when the panels have their places.
void Gallery::BuildParameters()
{
    LogToStandardErrorUnlessListened();
    Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    RegisterGeneratorKinds();
    auto scene = std::make_shared<ParameterScene>(*this);
    ParameterScene* raw = scene.get();
    // This shared pointer keeps the scene alive after the function returns. The key handler below
    // can hold a plain pointer because it belongs to the same gallery.
    sceneState = scene;
    raw->Build();
    // Looks only in the first tab container of the channel's panel, and compares the caption with
    // the English text loaded above. In another language no "volume" landmark would be added.
    for (Control* c : raw->panels[0]->TabContainers()[0]->Controls())
        if (auto* slider = dynamic_cast<ParameterSlider*>(c); slider && slider->Text() == "Volume")
            landmarks.emplace_back("volume", slider->WindowRectangle());
    // Landmarks are copies of the rectangles at this moment; a later RecreateControls does not
    // refresh them.
    landmarks.emplace_back("channelPanel", raw->panels[0]->WindowRectangle());
    landmarks.emplace_back("generatorPanel", raw->panels[1]->WindowRectangle());
    sceneKeyDowns = [raw](KeyEventArgs& e) {
        if (!HasModifier(e.Modifiers(), ModifierKeys::Control))
            return;
        if (e.Key() == Keys::Z)
            raw->Undo();
        else if (e.Key() == Keys::Y)
            raw->Redo();
    };
}

void Gallery::BuildAccordion()
{
    LogToStandardErrorUnlessListened();
    auto* stage = root->AddOwnedControl(std::make_unique<PanelContainer>(context, Theme::DarkGreyColor2, true));
    stage->Move(10, 50, 400, 500);
    stage->SetClipRegionEnabled(true);
    auto* layout =
        stage->AddOwnedControl(std::make_unique<AccordionVerticalLayout>(context, context.Dpi->ScaleForWindow(2)));
    layout->Move(20, 20, 320, 10);
    const char* names[] = {"Songs", "Instruments", "Samples"};
    for (int i = 0; i < 3; i++) {
        // Of the three comparisons, the first is true for Songs, the second for Samples and the
        // third for Instruments.
        auto header = std::make_unique<AccordionButton>(
            context, names[i], "Expand/collapse", "Folder", Theme::LightGreyColor1, Theme::DarkGreyColor4,
            AccordionButtonStyle::Expand, i == 0, i == 2, i == 1, Theme::DarkGreyColor2, Theme::DarkGreyColor3);
        for (int row = 0; row < 3; row++) {
            auto label = std::make_unique<Label>(context, std::string(names[i]) + " item " + std::to_string(row + 1));
            // The labels start at 6, 32 and 58 and are 22 high, so 4 pixels separate them and the
            // last one ends at 80.
            label->Move(12, 6 + row * 26, 280, 22);
            header->ExpandableContainer()->AddOwnedControl(std::move(label));
        }
        // The handler holds its own copy of the name, so it needs neither the loop counter nor the
        // array after this function returns.
        header->ExpandedChanged = [name = std::string(names[i])](AccordionButton*, bool expanded) {
            Log::LogMessage(LogSeverity::Info, "accordion: " + name + (expanded ? " expanded" : " collapsed"));
        };
        // The layout now owns the header, and the plain pointer serves just to read its place. The
        // landmarks are named header0 to header2.
        AccordionButton* raw = layout->AddOwnedControl(std::move(header));
        landmarks.emplace_back(std::string("header") + std::to_string(i), raw->WindowRectangle());
    }
    auto nav = std::make_unique<AccordionButton>(context, "Project Settings", "Go to project", "Folder",
                                                 Theme::LightGreyColor1, Theme::DarkGreyColor4,
                                                 AccordionButtonStyle::Navigate, true, true, false,
                                                 Theme::DarkGreyColor2, Theme::DarkGreyColor3);
    nav->AddExtraIcon("More", "More options");
    layout->AddOwnedControl(std::move(nav));
}

} // namespace ostra::gallery
