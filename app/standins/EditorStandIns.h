#pragma once
// Stand-ins of the lower-pane editors, the piano strip and the project
// explorer until the real ones land: each reports what it is asked to edit.
#include "app/panes/AdsrEnvelopeEditorPane.h"
#include "app/panes/AutomationEditorPane.h"
#include "app/panes/CurveEnvelopeEditorPane.h"
#include "app/panes/PianoPane.h"
#include "app/panes/PianoRollPane.h"
#include "app/panes/ProjectExplorerPane.h"
#include "app/panes/SampleEditorPane.h"
#include "app/panes/SampleMapEditorPane.h"
#include "app/panes/SequenceEnvelopeEditorPane.h"
#include "app/panes/WaveTableSetEditorPane.h"
#include "app/standins/ReportingEditor.h"

namespace ostra {

class PianoRollStandIn : public ReportingEditor<PianoRollPane> {
public:
    using ReportingEditor::ReportingEditor;
    void StartEditTrack(PianoRollTrack* track, int32_t barIndex, int32_t noteParamId) override;
};

class AutomationEditorStandIn : public ReportingEditor<AutomationEditorPane> {
public:
    using ReportingEditor::ReportingEditor;
    void StartEditTrack(AutomationTrack* track, int32_t barIndex) override;
};

// The envelope editors' zoom and tool-panel calls have nothing to act on.
template <typename Pane, typename EnvelopeKind>
class EnvelopeEditorStandIn : public ReportingEditor<Pane> {
public:
    EnvelopeEditorStandIn(const ControlContext& ctx, bool compact) : EnvelopeEditorPane(ctx, compact) {}
    void StartEditEnvelope(EnvelopeKind* envelope) override;
    void SetZoomX(float) override {}
    void SetZoomY(float) override {}
    void ResizeToolPanel() override {}
    void BestFitZoom() override {}
};

using AdsrEnvelopeEditorStandIn = EnvelopeEditorStandIn<AdsrEnvelopeEditorPane, AdsrEnvelope>;
using CurveEnvelopeEditorStandIn = EnvelopeEditorStandIn<CurveEnvelopeEditorPane, CurveEnvelope>;
using SequenceEnvelopeEditorStandIn = EnvelopeEditorStandIn<SequenceEnvelopeEditorPane, SequenceEnvelope>;

class SampleEditorStandIn : public ReportingEditor<SampleEditorPane> {
public:
    using ReportingEditor::ReportingEditor;
    void StartEditSample(Sample* sample) override;
};

class SampleMapEditorStandIn : public ReportingEditor<SampleMapEditorPane> {
public:
    using ReportingEditor::ReportingEditor;
    void StartEditSampleMap(SampleMap* sampleMap, bool clearSelection) override;
};

class WaveTableSetEditorStandIn : public ReportingEditor<WaveTableSetEditorPane> {
public:
    using ReportingEditor::ReportingEditor;
    void StartEditWaveTableSet(WaveTableSet* set, bool preserveZoom) override;
};

// The explorer's stand-in names its page; its view state is the page name.
class ProjectExplorerStandIn : public ProjectExplorerPane {
public:
    explicit ProjectExplorerStandIn(const ControlContext& ctx);
    void StartEditProject() override;
    void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) override;
    void OnRender(GraphicsBase& g) override;
    const std::string& Page() const { return page; }

private:
    std::string page = "nothing";
};

class PianoStandIn : public PianoPane {
public:
    using PianoPane::PianoPane;
    void OnRender(GraphicsBase& g) override;
};

} // namespace ostra
