#pragma once
// Stacks the visible children top to bottom (or left to right) and sizes
// itself to fit them, so a child that grows re-stacks everything after it.
#include <unordered_map>

#include "controls/Container.h"

namespace ostra {

class LinearLayout : public Container {
public:
    LinearLayout(const ControlContext& ctx, bool vertical, int spacing);
    ~LinearLayout() override;

    void SetMargins(int left, int right, int top, int bottom);
    void SuspendLayout() { suspended = true; }
    void ResumeLayout();
    void RepositionControls();
    Rectangle GetContentRect() const override;

    int leftMargin = 0;
    int rightMargin = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    int spacing;
    bool vertical;
    bool suspended = false;

protected:
    void OnControlAdded(Control* ctrl) override;
    void OnControlRemoved(Control* ctrl) override;

private:
    struct Subscriptions {
        int resized;
        int visibility;
    };
    void FitOwnSize(int extent);
    std::unordered_map<Control*, Subscriptions> subscriptions;
};

} // namespace ostra
