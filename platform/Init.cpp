/*
 * Keeps two tables of callable steps and runs them front to back to start or stop the base
 * systems. Start-up ends at the first step that returns false, while shut-down runs its whole
 * table and doesn't look at which start steps ran. A replacement step has to be set before the run
 * that should use it.
 */
#include "platform/Init.h"

#include "platform/Platform.h"
#include "ostracore/binding/OstraCore.h"

namespace ostra {

namespace {

// Systems that are not wired in yet have nothing to start.
bool NothingToStart(bool)
{
    return true;
}

// Rows must follow the order of StartStep, because SetStartStep uses the enum value as the array
// index.
Init::StartTable DefaultStartSteps()
{
    return {{
        {"Platform", [](bool commandLine) { return Platform::Initialize(commandLine); }},
        {"OstraCore", [](bool) { OstraCore::Initialize(); return true; }},
        {"Localization", NothingToStart},
        {"ParameterInfo", NothingToStart},
        {"EditorSettings", NothingToStart},
        {"Shortcuts", NothingToStart},
        {"SettingsFile", NothingToStart},
    }};
}

// The sound engine stops before the platform layer, the reverse of their start order.
Init::StopTable DefaultStopSteps()
{
    return {{
        {"OstraCore", [] { OstraCore::Shutdown(); }},
        {"Platform", [] { Platform::Shutdown(); }},
    }};
}

// The table is built on the first call, so a step can be set even during static initialization.
Init::StartTable& StartStepTable()
{
    static Init::StartTable table = DefaultStartSteps();
    return table;
}

Init::StopTable& StopStepTable()
{
    static Init::StopTable table = DefaultStopSteps();
    return table;
}

} // namespace

bool Init::InitializeBaseSystems(bool commandLine)
{
    for (const auto& step : StartStepTable()) {
        if (!step.run(commandLine))
            return false;
    }
    return true;
}

void Init::ShutdownBaseSystems()
{
    for (const auto& step : StopStepTable())
        step.run();
}

void Init::SetStartStep(StartStep step, StartFunction run)
{
    StartStepTable()[static_cast<size_t>(step)].run = std::move(run);
}

void Init::SetStartStep(StartStep step, std::function<void()> run)
{
    // The wrapper returns true after the call, so such a step doesn't stop the start-up.
    SetStartStep(step, StartFunction([run = std::move(run)](bool) { run(); return true; }));
}

void Init::SetStopStep(StopStep step, StopFunction run)
{
    StopStepTable()[static_cast<size_t>(step)].run = std::move(run);
}

const Init::StartTable& Init::StartSteps()
{
    return StartStepTable();
}

const Init::StopTable& Init::StopSteps()
{
    return StopStepTable();
}

void Init::ResetSteps()
{
    StartStepTable() = DefaultStartSteps();
    StopStepTable() = DefaultStopSteps();
}

} // namespace ostra
