#pragma once
// A panel that reports the pointer input it receives, with local points and
// wheel amounts, for the input checks under a real X server.
#include <cstdio>
#include <string>
#include <vector>

#include "controls/Panel.h"

namespace ostra::gallery {

class ScriptedControl : public Panel {
public:
    ScriptedControl(const ControlContext& ctx, Color color) : Panel(ctx, color) { SetSupportsDoubleClick(true); }

    std::vector<std::string> received;

protected:
    void OnPointerDown(PointerEventArgs& e) override { Report("down " + std::to_string(e.Buttons()) + " " + e.pos.ToString()); }
    void OnPointerUp(PointerEventArgs& e) override { Report("up " + std::to_string(e.Buttons()) + " " + e.pos.ToString()); }
    void OnMouseDoubleClick(PointerEventArgs& e) override { Report("double " + e.pos.ToString()); }
    void OnMouseWheel(PointerEventArgs& e) override
    {
        Report("wheel " + std::to_string(int(e.ScrollX())) + "," + std::to_string(int(e.ScrollY())) + " " +
               e.pos.ToString());
    }

private:
    void Report(const std::string& line)
    {
        received.push_back(line);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
};

} // namespace ostra::gallery
