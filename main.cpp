#include <string>
#include <vector>

#include "app/OstraStudio.h"
#include "app/StandardErrorLog.h"
#include "app/actions/ParameterActions.h"
#include "app/explorer/ProjectExplorer.h"
#include "app/panes/PaneFactories.h"
#include "editors/instrument/InstrumentEditorsRegistration.h"
#include "editors/pianoroll/PianoRollRegistration.h"
#include "editors/sequencer/Sequencer.h"
#include "engine/players/SongTimeWalk.h"
#include "generators/GeneratorKinds.h"
#include "model/parameters/ParameterInfo.h"
#include "platform/Init.h"
#include "platform/Program.h"
#include "platform/localization/Localization.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace {

// The base systems that start after the platform layer and the sound engine.
void InstallBaseSystemSteps()
{
    using ostra::Init;
    Init::SetStartStep(Init::StartStep::Localization, std::function<void()>(ostra::Localization::Initialize));
    // A duplicate parameter set id throws here and stops start-up.
    Init::SetStartStep(Init::StartStep::ParameterInfo, std::function<void()>([] {
        // Kinds that live beside their codecs join the model's tables first.
        ostra::RegisterGeneratorKinds();
        // Songs measure their time by walking them with a tempo-only player.
        ostra::RegisterSongTimeCacheWalk();
        ostra::ParameterInfo::Initialize();
        // The actions that parameter descriptions name, by class name.
        ostra::RegisterParameterActions();
    }));
    Init::SetStartStep(Init::StartStep::EditorSettings,
                       std::function<void()>([] { ostra::Settings::InitEditorSettings(); }));
    Init::SetStartStep(Init::StartStep::Shortcuts, std::function<void()>(ostra::Settings::InitShortcuts));
    Init::SetStartStep(Init::StartStep::SettingsFile, std::function<void()>(ostra::Settings::Load));
}

// The editors live above the application library: each fills its entry of
// the pane table here, and an entry left empty gives the pane's stand-in.
void InstallPanes()
{
    [[maybe_unused]] ostra::PaneFactories& panes = ostra::Panes();
    panes.sequencer = [](const ostra::ControlContext& ctx) { return std::make_unique<ostra::Sequencer>(ctx); };
    panes.projectExplorer = [](const ostra::ControlContext& ctx) {
        return std::make_unique<ostra::ProjectExplorer>(ctx);
    };
    ostra::RegisterPianoRollEditors();
    ostra::RegisterInstrumentEditors();
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Before the base systems, so that a problem in the settings file is told.
    static ostra::StandardErrorLog log;
    ostra::Log::SetLogOutput(&log, ostra::LogSeverity::Info);
    InstallBaseSystemSteps();
    InstallPanes();
    return ostra::Program::Main(arguments, [](const std::vector<std::string>& args) {
        ostra::OstraStudio application;
        return application.Run(args);
    });
}
