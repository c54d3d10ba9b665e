/*
 * Binds the panel interface to a running application, so that panels depend on the interface and
 * not on the application class. The object holds a reference to the application and its own action
 * runner; the other state is reached through that reference.
 */
#pragma once
// The parameter panels' services over the application controller.
#include "app/panels/ParameterActionRunner.h"
#include "app/panels/ParameterPanelServices.h"

namespace ostra {

class OstraStudio;

class StudioPanelServices : public ParameterPanelServices {
public:
    explicit StudioPanelServices(OstraStudio& app) : app(app) {}

    std::string ParameterActionIcon(const std::string& className) const override;
    bool ExecuteParameterAction(const ParameterInfo& param, IParameterProvider* provider,
                                std::function<void()> completed) override;
    void ExecuteParameterActionContextMenu(const ParameterInfo& param, IParameterProvider* provider) override;
    void RaiseObjectRenamed(IParameterProvider* provider) override;

    // The return type is qualified because the method of the same name hides the type inside the
    // class.
    ostra::Project& Project() override;
    ostra::UndoRedoManager& UndoRedo() override;
    void RaiseAccentColorChanged(IParameterController* controller) override;
    void RaiseParameterControlChanged(IParameterController* controller, const ParameterInfo* param,
                                      Channel* channel) override;
    void StartEditEnvelope(Envelope* envelope) override;
    void StartEditAutomationTrack(AutomationTrack* track, int32_t barIndex) override;
    void StartEditPianoRollTrack(PianoRollTrack* track, int32_t barIndex, int32_t noteParamId) override;
    int32_t GetPlayingEnvelopeValues(int32_t controllerId, int32_t envelopeId,
                                     std::span<EnvelopeTimeValue> values) const override;
    void StopAllSamples() override;

private:
    // Not owned: the application must outlive this object, since every method but the icon lookup
    // goes through it.
    OstraStudio& app;
    ParameterActionRunner actions;
};

} // namespace ostra
