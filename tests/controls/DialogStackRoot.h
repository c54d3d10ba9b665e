#pragma once
// A root with a real dialog stack for the dialog tests of the toolkit: shown
// dialogs join the tree, the top of the stack takes the keys.
#include <algorithm>
#include <vector>

#include "controls/dialogs/Dialog.h"
#include "support/TestRoot.h"

namespace ostra::testing {

class DialogStackRoot : public TestRoot {
public:
    using TestRoot::TestRoot;

    void InitDialog(Dialog* d) override
    {
        if (!d->HasParent())
            AddControl(d);
    }
    void PushDialog(Dialog* d) override
    {
        stack.push_back(d);
        top = d;
    }
    void PopDialog(Dialog* d) override
    {
        stack.erase(std::remove(stack.begin(), stack.end(), d), stack.end());
        d->SetVisible(false);
        if (d->HasParent())
            RemoveControl(d);
        top = stack.empty() ? nullptr : stack.back();
    }
    bool IsOnDialogStack(const Dialog* d) const override
    {
        return std::find(stack.begin(), stack.end(), d) != stack.end();
    }
    void GetControlsForKeyboard(KeyboardReceivers& receivers) override
    {
        receivers.controls.clear();
        if (top)
            receivers.controls.push_back(top);
        receivers.applicationTakesKeys = top == nullptr;
    }

    std::vector<Dialog*> stack;
};

} // namespace ostra::testing
