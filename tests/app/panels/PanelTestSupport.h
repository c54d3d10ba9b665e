/*
 * Puts a parameter panel on screen for a test and gives it the means to look inside and use it.
 * SetUp() starts the controller and adds a focus scope to the root, and ShowPanel() builds a panel
 * in that scope, replacing the one before. ControlsOf() and Center() then find visible controls
 * and the point to click. The host stays the same from panel to panel, so a tab chosen in one is
 * known to the next. TearDown() takes everything apart in the reverse order.
 */
#pragma once
// A parameter panel on the real controller's project: a host that records
// rebuilds and keeps the selected tabs, the panel services over the
// controller, and the protocol events of a control written to a log with the
// state of the player lock.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/ControllerFixture.h"
#include "app/explorer/ExplorerTestSupport.h"
#include "app/panels/ParameterPanelHost.h"
#include "app/panels/ParameterProviderPanel.h"
#include "app/panels/StudioPanelServices.h"
#include "controls/parameters/ParameterControlBase.h"
#include "model/instruments/Effect.h"
#include "model/instruments/EffectType.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"

namespace ostra::testing {

class TestPanelHost : public ParameterPanelHost {
public:
    // A rebuild is only counted and not carried out; a test that wants to see its outcome calls
    // ShowPanel() again.
    void RecreateControls(bool, const void*) override { rebuilds++; }
    std::unordered_map<int32_t, int32_t>& SelectedTabMap() override { return tabs; }
    int VerticalScroll() const override { return scroll; }
    void SetVerticalScroll(int value) override { scroll = value; }

    int rebuilds = 0;
    int scroll = 0;
    // Selected tab index by controller id. The panel gets it by reference, so a test can read a
    // choice here or make one before the panel is built.
    std::unordered_map<int32_t, int32_t> tabs;
};

// Keys and characters reach a focused control only inside a container that
// manages the keyboard focus, as the explorer does.
struct FocusScope : Container {
    explicit FocusScope(const ControlContext& ctx) : Container(ctx) { SetManagesKeyboardFocus(true); }
};

// The members are public so that free helper functions, and not only the tests themselves, can
// reach the panel, the project and the scene.
class PanelTest : public ControllerTest {
public:
    using ControllerTest::app;
    using ControllerTest::scene;

    void SetUp() override
    {
        ControllerTest::SetUp();
        Start();
        services = std::make_unique<StudioPanelServices>(*app);
        // Added before a panel is built, so that controls asking for these names find an image of
        // a known size.
        scene.window.Graphics().AddAtlasImage("ButtonLeft", 16, 16);
        scene.window.Graphics().AddAtlasImage("ButtonRight", 16, 16);
        scene.window.Graphics().AddAtlasImage("LFO", 16, 16);
        scene.window.Graphics().AddAtlasImage("Automation", 16, 16);
        scene.window.Graphics().AddAtlasImage("Piano", 16, 16);
        scene.window.Graphics().AddAtlasImage("Warning", 16, 16);
        scene.window.Graphics().AddAtlasImage("Dialog", 16, 16);
        focus = std::make_unique<FocusScope>(scene.window.Ctx());
        // Large enough to hold the panel at (10, 10) with its 300 pixels of width, so clicks on it
        // fall inside the scope.
        focus->Move(0, 0, 1000, 800);
        scene.root.AddControl(focus.get());
    }
    void TearDown() override
    {
        // The containers are given plain pointers while the fixture owns the controls, so each
        // control leaves its parent before it is destroyed. A test that never showed a panel has
        // none here.
        if (panel && panel->HasParent())
            focus->RemoveControl(panel.get());
        panel.reset();
        scene.root.RemoveControl(focus.get());
        focus.reset();
        // The services were built on the controller, so they go before the base class takes that
        // down.
        services.reset();
        ControllerTest::TearDown();
    }

    Project& P() { return *app->Project(); }
    UndoRedoManager& U() { return *app->UndoRedoManager(); }
    Song& FirstSong() { return *P().Songs()[0]; }

    // The running number keeps the names apart: "Lead 1", then "Lead 2". An empty list gives an
    // instrument without generators.
    InstrumentChannel* AddInstrumentChannel(std::initializer_list<HashName> kinds)
    {
        Instrument* instrument = P().CreateInstrument("Lead " + std::to_string(++instruments));
        for (HashName kind : kinds)
            instrument->CreateGenerator(kind);
        return FirstSong().CreateChannel(ChannelType::Instrument, {}, instrument)->AsInstrument();
    }

    // The panel, shown in the root at 300 pixels wide.
    ParameterProviderPanel& ShowPanel(IParameterController* controller, Channel* channel)
    {
        // The old panel leaves the scope first, because the assignment below destroys it.
        // References to it or to its controls are no longer valid after this call.
        if (panel && panel->HasParent())
            focus->RemoveControl(panel.get());
        panel = std::make_unique<ParameterProviderPanel>(scene.window.Ctx(), host, *services, controller, "", 0,
                                                         channel);
        panel->Move(10, 10, 300, panel->Height());
        focus->AddControl(panel.get());
        return *panel;
    }

    template <typename T>
    std::vector<T*> ControlsOf() const
    {
        std::vector<T*> list;
        panel->GetAllControlsOfType(list, true);
        // Drops controls that are hidden themselves or lie in something hidden, such as a tab that
        // is not selected.
        std::erase_if(list, [](T* c) { return !c->VisibleAndParents(); });
        return list;
    }

    // The control's protocol events as "start", "pre locked", "post unlocked",
    // "end changed" or "end same", in order.
    void Record(ParameterControlBase& control)
    {
        // These handlers join at the end of their lists, so they see the lock as the handlers
        // before them left it. They capture the fixture, which must outlive the control.
        control.TransactionStart.push_back([this](Control*) { events.push_back("start"); });
        control.PreValueChange.push_back([this](Control*) {
            events.push_back(P().IsPlayerWriteLockHeld() ? "pre locked" : "pre unlocked");
        });
        control.PostValueChange.push_back([this](Control*) {
            events.push_back(P().IsPlayerWriteLockHeld() ? "post locked" : "post unlocked");
        });
        // Put at the front, so the end is noted before the handlers already in the list react to
        // it.
        control.TransactionEnd.insert(control.TransactionEnd.begin(), [this](Control*, bool changed) {
            events.push_back(changed ? "end changed" : "end same");
        });
    }

    Point Center(const Control& c) const
    {
        const Rectangle r = c.WindowRectangle();
        return Point(r.x + r.width / 2, r.y + r.height / 2);
    }

    TestPanelHost host;
    std::unique_ptr<StudioPanelServices> services;
    std::unique_ptr<FocusScope> focus;
    std::unique_ptr<ParameterProviderPanel> panel;
    std::vector<std::string> events;
    int instruments = 0;
};

} // namespace ostra::testing
