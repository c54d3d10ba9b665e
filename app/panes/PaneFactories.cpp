#include "app/panes/PaneFactories.h"

#include "app/standins/EditorStandIns.h"
#include "app/standins/SequencerStandIn.h"

namespace ostra {

PaneFactories& Panes()
{
    // Built on the first call, so it can be filled from any start-up code without depending on the
    // order of static initialisation.
    static PaneFactories table;
    return table;
}

namespace {

template <typename StandIn, typename Pane, typename... Args>
std::unique_ptr<Pane> MakeFrom(const std::function<std::unique_ptr<Pane>(const ControlContext&, Args...)>& factory,
                               const ControlContext& ctx, Args... args)
{
    if (factory)
        if (std::unique_ptr<Pane> pane = factory(ctx, args...))
            return pane;
    return std::make_unique<StandIn>(ctx, args...);
}

} // namespace

std::unique_ptr<SequencerPane> MakeSequencer(const ControlContext& ctx)
{
    return MakeFrom<SequencerStandIn>(Panes().sequencer, ctx);
}

std::unique_ptr<PianoRollPane> MakePianoRoll(const ControlContext& ctx)
{
    return MakeFrom<PianoRollStandIn>(Panes().pianoRoll, ctx);
}

std::unique_ptr<AutomationEditorPane> MakeAutomationEditor(const ControlContext& ctx)
{
    return MakeFrom<AutomationEditorStandIn>(Panes().automationEditor, ctx);
}

std::unique_ptr<ProjectExplorerPane> MakeProjectExplorer(const ControlContext& ctx)
{
    return MakeFrom<ProjectExplorerStandIn>(Panes().projectExplorer, ctx);
}

std::unique_ptr<AdsrEnvelopeEditorPane> MakeAdsrEnvelopeEditor(const ControlContext& ctx, bool compact)
{
    return MakeFrom<AdsrEnvelopeEditorStandIn>(Panes().adsrEnvelopeEditor, ctx, compact);
}

std::unique_ptr<CurveEnvelopeEditorPane> MakeCurveEnvelopeEditor(const ControlContext& ctx, bool compact)
{
    return MakeFrom<CurveEnvelopeEditorStandIn>(Panes().curveEnvelopeEditor, ctx, compact);
}

std::unique_ptr<SequenceEnvelopeEditorPane> MakeSequenceEnvelopeEditor(const ControlContext& ctx, bool compact)
{
    return MakeFrom<SequenceEnvelopeEditorStandIn>(Panes().sequenceEnvelopeEditor, ctx, compact);
}

std::unique_ptr<SampleEditorPane> MakeSampleEditor(const ControlContext& ctx)
{
    return MakeFrom<SampleEditorStandIn>(Panes().sampleEditor, ctx);
}

std::unique_ptr<SampleMapEditorPane> MakeSampleMapEditor(const ControlContext& ctx)
{
    return MakeFrom<SampleMapEditorStandIn>(Panes().sampleMapEditor, ctx);
}

std::unique_ptr<WaveTableSetEditorPane> MakeWaveTableSetEditor(const ControlContext& ctx)
{
    return MakeFrom<WaveTableSetEditorStandIn>(Panes().waveTableSetEditor, ctx);
}

std::unique_ptr<PianoPane> MakePiano(const ControlContext& ctx)
{
    return MakeFrom<PianoStandIn>(Panes().piano, ctx);
}

} // namespace ostra
