#pragma once
// Application controller. For now it owns the main window and runs its loop
// until the user closes it; the project, players and editors join it later.
#include <memory>
#include <string>
#include <vector>

#include "render/window/WindowApplication.h"

namespace ostra {

class OstraStudioWindow;

class OstraStudio : public WindowApplication {
public:
    OstraStudio();
    ~OstraStudio() override;
    OstraStudio(const OstraStudio&) = delete;
    OstraStudio& operator=(const OstraStudio&) = delete;

    // True once the window has been closed; false (after telling the user)
    // when no OpenGL context could be made.
    bool Run(const std::vector<std::string>& arguments);

private:
    std::unique_ptr<OstraStudioWindow> window_;
};

} // namespace ostra
