#pragma once
// What a parameter panel needs of the view that shows it (the project
// explorer): a rebuild of the whole view, the tab remembered per parameter
// owner, and the vertical scroll position kept across a tab rebuild.
#include <cstdint>
#include <unordered_map>

namespace ostra {

class ParameterPanelHost {
public:
    virtual ~ParameterPanelHost() = default;

    // `objectToShow`, when given, is highlighted and scrolled into view.
    virtual void RecreateControls(bool restoreScroll, const void* objectToShow) = 0;
    // Selected tab index by the id of the parameter owner. It survives
    // rebuilds of the view; the host forgets it when a project is loaded.
    virtual std::unordered_map<int32_t, int32_t>& SelectedTabMap() = 0;
    virtual int VerticalScroll() const = 0;
    virtual void SetVerticalScroll(int value) = 0;
};

} // namespace ostra
