#pragma once
// The real root container on a fake window.
#include "app/root/OstraContainer.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"

namespace ostra::testing {

struct RootScene {
    explicit RootScene(Point size = Point(1000, 800)) : window(1.0f, size), root(window)
    {
        window.SetRoot(&root);
        root.Resize(size.x, size.y);
        window.Graphics().AddAtlasImage("MenuCheckOn", 16, 16);
        window.Graphics().AddAtlasImage("MenuRadio", 16, 16);
        window.Graphics().AddAtlasImage("Save", 24, 24);
    }

    // Leaves only what a test adds on top (dialogs, menus, the toast), for
    // tests that count what is drawn.
    void HidePanes()
    {
        for (Control* child : root.Controls())
            child->SetVisible(false);
    }

    // Ticks until no transition is left (at most a second).
    void SettleTransitions()
    {
        for (int i = 0; i < 60 && !root.Transitions().empty(); i++)
            window.TickFrame(1.0f / 60.0f);
    }

    FakeWindow window;
    OstraContainer root;
};

} // namespace ostra::testing
