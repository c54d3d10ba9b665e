/*
 * Text and URL have no setters, so both stay as given at construction.
 */
#pragma once
// Underlined text that opens its URL in the desktop's browser when clicked.
#include <string>

#include "controls/Control.h"

namespace ostra {

class LinkLabel : public Control {
public:
    LinkLabel(const ControlContext& ctx, const std::string& text, const std::string& url);

    const std::string& Url() const { return url; }
    bool IsHovered() const { return hover; }
    void GetCursor(Point windowPos, CursorHandle& cursor) override;
    void OnRender(GraphicsBase& g) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerLeave() override;

private:
    // Measures the text anew on each call, so nothing cached can go stale.
    int TextWidth() const;

    std::string text;
    std::string url;
    bool hover = false;
    int lineOffset;
};

} // namespace ostra
