#pragma once
// What the explorer's editing commands need of the explorer that runs them:
// a rebuild of its view, the expansion state of a new row, and the flag that
// tells its own event handler to ignore a deletion it raises itself.
#include <cstdint>

namespace ostra {

class ControlWindow;

class ExplorerCommandHost {
public:
    virtual ~ExplorerCommandHost() = default;

    // `objectToShow`, when given, is highlighted and scrolled into view.
    virtual void RecreateControls(bool restoreScroll, const void* objectToShow) = 0;
    virtual void SetExpanded(int32_t controllerId, bool expanded) = 0;
    virtual void SetDeletingFromProjectExplorer(bool deleting) = 0;
    // The window the kind picker opens on; none where no dialog can show.
    virtual ControlWindow* DialogWindow() const = 0;
};

} // namespace ostra
