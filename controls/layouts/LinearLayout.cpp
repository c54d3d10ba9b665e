/*
 * Stacks children along one axis, stretches them across the other and then fits its own length to
 * the result. It subscribes to each child's size and visibility events, so a change in a child
 * leads back to RepositionControls. FitOwnSize then passes the new size on to whoever listens to
 * this layout.
 */
#include "controls/layouts/LinearLayout.h"

#include <algorithm>

namespace ostra {

LinearLayout::LinearLayout(const ControlContext& ctx, bool vertical, int spacing)
    : Container(ctx), spacing(spacing), vertical(vertical)
{
}

LinearLayout::~LinearLayout()
{
    // The handlers capture this, so they must not stay behind on children that outlive the layout.
    for (auto& [ctrl, tokens] : subscriptions) {
        ctrl->Resized.Unsubscribe(tokens.resized);
        ctrl->VisibilityChanged.Unsubscribe(tokens.visibility);
    }
}

void LinearLayout::SetMargins(int left, int right, int top, int bottom)
{
    leftMargin = left;
    rightMargin = right;
    topMargin = top;
    bottomMargin = bottom;
}

void LinearLayout::ResumeLayout()
{
    suspended = false;
    RepositionControls();
}

void LinearLayout::RepositionControls()
{
    if (suspended)
        return;
    int pos = vertical ? topMargin : leftMargin;
    bool first = true;
    for (Control* c : Controls()) {
        // A hidden child takes neither room nor spacing.
        if (!c->Visible())
            continue;
        if (!first)
            pos += spacing;
        first = false;
        if (vertical) {
            c->Move(leftMargin, pos, width - leftMargin - rightMargin, c->Height());
            // Read after Move, so a child that changes its height while being placed is counted at
            // its new height. With top margin 2, spacing 4 and heights 20 and 30, the children
            // start at 2 and 26 and pos ends at 56.
            pos += c->Height();
        } else {
            c->Move(pos, topMargin, c->Width(), height - topMargin - bottomMargin);
            pos += c->Width();
        }
    }
    FitOwnSize(pos + (vertical ? bottomMargin : rightMargin));
}

// Notifies like a resize of our own, so a layout nested in another layout
// makes the outer one re-stack too.
void LinearLayout::FitOwnSize(int extent)
{
    const int oldWidth = width, oldHeight = height;
    const int newWidth = vertical ? width : std::max(1, extent);
    const int newHeight = vertical ? std::max(1, extent) : height;
    // Stopping when nothing changed keeps the notifications from going round without end.
    if (newWidth == oldWidth && newHeight == oldHeight)
        return;
    Resize(newWidth, newHeight, false);
    ResizeEventArgs e(oldWidth, oldHeight, width, height, false);
    OnResize(e);
    RaiseResized(e);
}

Rectangle LinearLayout::GetContentRect() const
{
    Rectangle r = Container::GetContentRect();
    // Only the trailing margins are added; the leading ones are already part of the children's
    // positions.
    r.width += rightMargin;
    r.height += bottomMargin;
    return r;
}

void LinearLayout::OnControlAdded(Control* ctrl)
{
    Subscriptions tokens;
    tokens.resized = ctrl->Resized.Subscribe([this](Control*, ResizeEventArgs& e) {
        // Resizes marked as automatic are left out, so they do not start another pass.
        if (!e.AutoResize)
            RepositionControls();
    });
    tokens.visibility = ctrl->VisibilityChanged.Subscribe([this](Control*) { RepositionControls(); });
    subscriptions[ctrl] = tokens;
    RepositionControls();
}

void LinearLayout::OnControlRemoved(Control* ctrl)
{
    if (auto it = subscriptions.find(ctrl); it != subscriptions.end()) {
        ctrl->Resized.Unsubscribe(it->second.resized);
        ctrl->VisibilityChanged.Unsubscribe(it->second.visibility);
        subscriptions.erase(it);
    }
    RepositionControls();
}

} // namespace ostra
