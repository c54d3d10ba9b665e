#pragma once
// The parameter panels' services for a project that has no application
// around it (tests, the gallery): the project and undo history given, the
// application events and editor openings written to a log in order.
#include <string>
#include <vector>

#include "app/panels/ParameterActionRunner.h"
#include "app/panels/ParameterPanelServices.h"

namespace ostra {

class ControlWindow;

class StandalonePanelServices : public ParameterPanelServices {
public:
    StandalonePanelServices(ostra::Project& project, ostra::UndoRedoManager& undo, ControlWindow* window = nullptr)
        : project(project), undo(undo), window(window)
    {
    }

    std::string ParameterActionIcon(const std::string& className) const override;
    bool ExecuteParameterAction(const ParameterInfo& param, IParameterProvider* provider,
                                std::function<void()> completed) override;
    void ExecuteParameterActionContextMenu(const ParameterInfo& param, IParameterProvider* provider) override;
    void RaiseObjectRenamed(IParameterProvider* provider) override;

    ostra::Project& Project() override { return project; }
    ostra::UndoRedoManager& UndoRedo() override { return undo; }
    void RaiseAccentColorChanged(IParameterController* controller) override;
    void RaiseParameterControlChanged(IParameterController* controller, const ParameterInfo* param,
                                      Channel* channel) override;
    void StartEditEnvelope(Envelope* envelope) override;
    void StartEditAutomationTrack(AutomationTrack* track, int32_t barIndex) override;
    void StartEditPianoRollTrack(PianoRollTrack* track, int32_t barIndex, int32_t noteParamId) override;
    // No instrument player plays here: no live values.
    int32_t GetPlayingEnvelopeValues(int32_t, int32_t, std::span<EnvelopeTimeValue>) const override { return 0; }
    void StopAllSamples() override { log.push_back("stop samples"); }

    std::vector<std::string> log;

private:
    ostra::Project& project;
    ostra::UndoRedoManager& undo;
    ControlWindow* window;
    ParameterActionRunner actions;
};

} // namespace ostra
