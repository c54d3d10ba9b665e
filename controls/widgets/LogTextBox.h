#pragma once
// A read-only multi-line log: lines are appended, wrapped to the width and
// always scrolled to the newest; it has its own scroll bar and a context
// menu that copies the whole log.
#include <string>
#include <vector>

#include "controls/Control.h"
#include "platform/localization/LocalizedString.h"

namespace ostra {

class LogTextBox : public Control {
public:
    LogTextBox(const ControlContext& ctx, int lineCount);

    static LocalizedString CopyLogTextContext;

    void AddLine(const std::string& line);
    // Forgets every line.
    void Clear();
    const std::vector<std::string>& Lines() const { return lines; }
    void ConditionalUpdateWrappedLines();
    void UpdateScrollParams();
    bool GetScrollBarParams(int& pos, int& size) const;
    // The lines as appended, joined by CR LF: what the copy command copies.
    std::string JoinedText() const;

    int Scroll() const { return scroll; }
    int MaxScroll() const { return maxScroll; }
    const std::vector<std::string>& WrappedLines() const { return wrappedLines; }

    void OnRender(GraphicsBase& g) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnResize(ResizeEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnMouseWheel(PointerEventArgs& e) override;

private:
    int TextWidth() const { return width - margin - scrollBarWidth; }
    void AppendWrapped(const std::string& line);

    std::vector<std::string> lines;
    std::vector<std::string> wrappedLines;
    int numLines;
    int scroll = 0;
    bool draggingScrollbars = false;
    int captureScrollBarPos = 0;
    int captureMouseY = 0;
    int maxScroll = 0;
    int margin;
    int scrollBarWidth;
    int lineHeight;
    // The text width the wrapped lines were made for; -1 before the first wrap.
    int wrappedWidth = -1;
};

} // namespace ostra
