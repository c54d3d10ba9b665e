#pragma once
// Brings the base systems up in their fixed order and takes them down again.
// The order lives in a table of named steps: the platform layer and the sound
// engine are wired in by default, the later systems are installed by the
// program's entry point, and tests replace steps with recorders.
#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace ostra {

class Init {
public:
    // A step gets the command-line flag; false stops the start-up.
    using StartFunction = std::function<bool(bool commandLine)>;
    using StopFunction = std::function<void()>;

    enum class StartStep : size_t {
        Platform,       // operating system, windowing, audio back end
        OstraCore,      // the sound engine library's one-time set-up
        Localization,   // language and every localized text
        ParameterInfo,  // every parameter table
        EditorSettings, // one settings object per editor kind
        Shortcuts,      // the default keyboard-shortcut table
        SettingsFile,   // the settings file, read over the defaults above
        Count
    };
    enum class StopStep : size_t { OstraCore, Platform, Count };

    struct NamedStartStep {
        std::string_view name;
        StartFunction run;
    };
    struct NamedStopStep {
        std::string_view name;
        StopFunction run;
    };
    using StartTable = std::array<NamedStartStep, static_cast<size_t>(StartStep::Count)>;
    using StopTable = std::array<NamedStopStep, static_cast<size_t>(StopStep::Count)>;

    // Runs the start steps in order; false (the platform layer failed) leaves
    // every later step unstarted.
    static bool InitializeBaseSystems(bool commandLine);
    static void ShutdownBaseSystems();

    static void SetStartStep(StartStep step, StartFunction run);
    // For systems whose start cannot fail.
    static void SetStartStep(StartStep step, std::function<void()> run);
    static void SetStopStep(StopStep step, StopFunction run);

    static const StartTable& StartSteps();
    static const StopTable& StopSteps();

    // Back to the default wiring.
    static void ResetSteps();
};

} // namespace ostra
