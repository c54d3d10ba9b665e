#include "app/standins/EditorStandIns.h"

#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleMap.h"
#include "model/samples/WaveTableSet.h"
#include "model/song/AutomationTrack.h"
#include "model/song/PianoRollTrack.h"

namespace ostra {

namespace {

std::string DescribeTrack(const Track* track, int32_t barIndex)
{
    if (!track)
        return {};
    return track->LocalizedName() + ", bar " + std::to_string(barIndex);
}

template <typename T>
int32_t IdOf(const T* object)
{
    return object ? object->Id() : -1;
}

} // namespace

void PianoRollStandIn::StartEditTrack(PianoRollTrack* track, int32_t barIndex, int32_t noteParamId)
{
    std::string shown = DescribeTrack(track, barIndex);
    if (track && noteParamId != 0)
        shown += ", note parameter " + std::to_string(noteParamId);
    Report("StartEditTrack", IdOf(track), shown);
}

void AutomationEditorStandIn::StartEditTrack(AutomationTrack* track, int32_t barIndex)
{
    Report("StartEditTrack", IdOf(track), DescribeTrack(track, barIndex));
}

template <typename Pane, typename EnvelopeKind>
void EnvelopeEditorStandIn<Pane, EnvelopeKind>::StartEditEnvelope(EnvelopeKind* envelope)
{
    this->Report("StartEditEnvelope", IdOf(envelope),
                 envelope ? "envelope " + std::to_string(envelope->Id()) : std::string());
}

template class EnvelopeEditorStandIn<AdsrEnvelopeEditorPane, AdsrEnvelope>;
template class EnvelopeEditorStandIn<CurveEnvelopeEditorPane, CurveEnvelope>;
template class EnvelopeEditorStandIn<SequenceEnvelopeEditorPane, SequenceEnvelope>;

void SampleEditorStandIn::StartEditSample(Sample* sample)
{
    Report("StartEditSample", IdOf(sample), sample ? sample->Name() : std::string());
}

void SampleMapEditorStandIn::StartEditSampleMap(SampleMap* sampleMap, bool)
{
    Report("StartEditSampleMap", IdOf(sampleMap),
           sampleMap ? "sample map " + std::to_string(sampleMap->Id()) : std::string());
}

void WaveTableSetEditorStandIn::StartEditWaveTableSet(WaveTableSet* set, bool)
{
    Report("StartEditWaveTableSet", IdOf(set), set ? "wave-table set " + std::to_string(set->Id()) : std::string());
}

ProjectExplorerStandIn::ProjectExplorerStandIn(const ControlContext& ctx) : ProjectExplorerPane(ctx)
{
    SetColor(Theme::DarkGreyColor2);
}

void ProjectExplorerStandIn::StartEditProject()
{
    page = "project";
    Log::LogMessage(LogSeverity::Info, "ProjectExplorer: StartEditProject");
    MarkDirty();
}

void ProjectExplorerStandIn::Serialize(ProjectBuffer& buffer, bool)
{
    if (!buffer.IsForHash())
        buffer.Serialize(page);
}

void ProjectExplorerStandIn::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    c.FillRectangle(0.0f, 0.0f, float(Width()), float(Height()), Theme::DarkGreyColor2);
    c.DrawText("ProjectExplorer: " + page, GetFonts().FontMedium, 0.0f, 0.0f, Theme::LightGreyColor1,
               TextMiddleCenter, float(Width()), float(Height()));
    ProjectExplorerPane::OnRender(g);
}

void PianoStandIn::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    c.FillRectangle(0.0f, 0.0f, float(Width()), float(Height()), Theme::DarkGreyColor2);
    c.DrawText("Piano", GetFonts().FontMedium, 0.0f, 0.0f, Theme::LightGreyColor1, TextMiddleCenter,
               float(Width()), float(Height()));
}

} // namespace ostra
