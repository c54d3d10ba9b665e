#pragma once
// The two things the application asks of its native window beyond what the
// controls see: the title, and a frame drawn at once (so a freshly loaded
// project is on screen before the next main-loop iteration).
#include <string>

namespace ostra {

class MainWindowFrame {
public:
    virtual ~MainWindowFrame() = default;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void RenderFrameNow() = 0;
};

} // namespace ostra
