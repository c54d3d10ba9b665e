#pragma once
// The desktop root container. Until the panes exist it only decides who
// takes keys: the top dialog alone while one is open (the application is
// not told), else nobody but the application.
#include "app/root/OstraContainerBase.h"

namespace ostra {

class OstraContainer : public OstraContainerBase {
public:
    using OstraContainerBase::OstraContainerBase;

    void OpenEditor(Control*, bool) override {}
    void GetControlsForKeyboard(KeyboardReceivers& receivers) override;
};

} // namespace ostra
