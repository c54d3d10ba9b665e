#pragma once
// What the main window needs of the application controller.
#include <string>
#include <vector>

namespace ostra {

class PlatformFile;

class WindowApplication {
public:
    virtual ~WindowApplication() = default;

    // The application's per-frame work, before the controls tick.
    virtual void Tick(float dt) { (void)dt; }
    // Asked when the user closes the window; true lets it close.
    virtual bool TryClosing() { return true; }

    // A project or MIDI file dropped onto the window, opened for reading; the
    // window passes false as the flag and closes the file afterwards.
    virtual void OpenProject(PlatformFile& file, bool flag)
    {
        (void)file;
        (void)flag;
    }
    virtual void ImportSamplesInCurrentProject(const std::vector<std::string>& paths) { (void)paths; }
    // Lower-case extensions without the dot that import as samples.
    virtual std::vector<std::string> KnownSampleExtensions() const { return {}; }
};

} // namespace ostra
