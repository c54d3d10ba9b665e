#pragma once
// Where the root container gets its panes. The editors live above the
// application library, so the entry point fills this table before the
// window is made; an empty entry gives the pane's stand-in.
#include <functional>
#include <memory>

#include "render/window/ControlContext.h"

namespace ostra {

class AdsrEnvelopeEditorPane;
class AutomationEditorPane;
class CurveEnvelopeEditorPane;
class PianoPane;
class PianoRollPane;
class ProjectExplorerPane;
class SampleEditorPane;
class SampleMapEditorPane;
class SequenceEnvelopeEditorPane;
class SequencerPane;
class WaveTableSetEditorPane;

struct PaneFactories {
    template <typename Pane>
    using Factory = std::function<std::unique_ptr<Pane>(const ControlContext&)>;
    // The envelope editors come in a full and a compact form.
    template <typename Pane>
    using EnvelopeFactory = std::function<std::unique_ptr<Pane>(const ControlContext&, bool compact)>;

    Factory<SequencerPane> sequencer;
    Factory<PianoRollPane> pianoRoll;
    Factory<AutomationEditorPane> automationEditor;
    Factory<ProjectExplorerPane> projectExplorer;
    EnvelopeFactory<AdsrEnvelopeEditorPane> adsrEnvelopeEditor;
    EnvelopeFactory<CurveEnvelopeEditorPane> curveEnvelopeEditor;
    EnvelopeFactory<SequenceEnvelopeEditorPane> sequenceEnvelopeEditor;
    Factory<SampleEditorPane> sampleEditor;
    Factory<SampleMapEditorPane> sampleMapEditor;
    Factory<WaveTableSetEditorPane> waveTableSetEditor;
    Factory<PianoPane> piano;
};

// The program's one table.
PaneFactories& Panes();

// Each pane from its factory, or its stand-in when the entry is empty.
std::unique_ptr<SequencerPane> MakeSequencer(const ControlContext& ctx);
std::unique_ptr<PianoRollPane> MakePianoRoll(const ControlContext& ctx);
std::unique_ptr<AutomationEditorPane> MakeAutomationEditor(const ControlContext& ctx);
std::unique_ptr<ProjectExplorerPane> MakeProjectExplorer(const ControlContext& ctx);
std::unique_ptr<AdsrEnvelopeEditorPane> MakeAdsrEnvelopeEditor(const ControlContext& ctx, bool compact);
std::unique_ptr<CurveEnvelopeEditorPane> MakeCurveEnvelopeEditor(const ControlContext& ctx, bool compact);
std::unique_ptr<SequenceEnvelopeEditorPane> MakeSequenceEnvelopeEditor(const ControlContext& ctx, bool compact);
std::unique_ptr<SampleEditorPane> MakeSampleEditor(const ControlContext& ctx);
std::unique_ptr<SampleMapEditorPane> MakeSampleMapEditor(const ControlContext& ctx);
std::unique_ptr<WaveTableSetEditorPane> MakeWaveTableSetEditor(const ControlContext& ctx);
std::unique_ptr<PianoPane> MakePiano(const ControlContext& ctx);

} // namespace ostra
