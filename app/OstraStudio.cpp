#include "app/OstraStudio.h"

#include "platform/Platform.h"
#include "render/window/OstraStudioWindow.h"

namespace ostra {

OstraStudio::OstraStudio() = default;
OstraStudio::~OstraStudio() = default;

bool OstraStudio::Run(const std::vector<std::string>&)
{
    window_ = OstraStudioWindow::CreateWindow(this);
    if (!window_) {
        Platform::MessageBox(nullptr, "Error initializing OpenGL.", "Error", MessageBoxButtons::OK);
        return false;
    }
    window_->Run();
    window_.reset();
    return true;
}

} // namespace ostra
