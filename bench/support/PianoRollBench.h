#pragma once
// What the note editor's benchmarks share: a main-window frame that shows
// nothing, and the one-time start-up (sound engine, generator kinds, null
// audio device, editor settings, shortcuts, the note editor's registration)
// before the first root container makes its editors.
#include <string>

#include "app/MainWindowFrame.h"
#include "editors/pianoroll/PianoRollRegistration.h"
#include "generators/GeneratorKinds.h"
#include "ostracore/binding/OstraCore.h"
#include "platform/audio/AudioOutputBackend.h"
#include "platform/settings/Settings.h"

namespace ostra::bench {

class SilentFrame : public MainWindowFrame {
public:
    void SetTitle(const std::string&) override {}
    void RenderFrameNow() override {}
};

struct PianoRollReady {
    PianoRollReady()
    {
        static const bool ready = [] {
            OstraCore::Initialize();
            RegisterGeneratorKinds();
            AudioOutputBackend::SetUseNullDevice(true);
            Settings::InitEditorSettings();
            Settings::InitShortcuts();
            RegisterPianoRollEditors();
            return true;
        }();
        (void)ready;
    }
};

} // namespace ostra::bench
