// Editor routing: every request to edit something opens the right editor in
// the lower pane, makes it the keyboard-focus editor and hands it the object.
#include "app/OstraStudio.h"
#include "app/root/OstraContainerBase.h"
#include "app/toolbar/Toolbar.h"
#include "controls/window/ControlWindow.h"
#include "engine/players/SongPlayer.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "model/project/Project.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

namespace {

// Opens the editor in the lower pane and gives it the keys; none without a
// root container (a headless controller has nowhere to show it).
template <typename Pane>
Pane* OpenLower(OstraStudio& app, Pane& (OstraContainerBase::*pane)() const)
{
    // The pane is chosen by a pointer to one of the root's getters, so one template serves editors
    // of different types and returns each as its own type. The callers hand over the object only
    // after this returns, when the editor is already open and has the keys.
    OstraContainerBase* root = app.Root();
    if (!root)
        return nullptr;
    Pane& editor = (root->*pane)();
    root->OpenEditor(&editor, true);
    // Window() is used without a check, so a root container must come with a window.
    app.Window()->SetKeyboardFocusEditor(&editor);
    return &editor;
}

} // namespace

// Picks the editor by the envelope's runtime type. A null pointer fails each cast, as does an
// envelope of another type, and the open editor then stays as it is.
void OstraStudio::StartEditEnvelope(Envelope* env)
{
    if (auto* adsr = dynamic_cast<AdsrEnvelope*>(env))
        StartEditAdsrEnvelope(adsr);
    else if (auto* curve = dynamic_cast<CurveEnvelope*>(env))
        StartEditCurveEnvelope(curve);
    else if (auto* seq = dynamic_cast<SequenceEnvelope*>(env))
        StartEditSequenceEnvelope(seq);
}

void OstraStudio::StartEditAdsrEnvelope(AdsrEnvelope* adsr)
{
    if (auto* editor = OpenLower(*this, &OstraContainerBase::AdsrEnvelopeEditor))
        editor->StartEditEnvelope(adsr);
}

void OstraStudio::StartEditCurveEnvelope(CurveEnvelope* curve)
{
    if (auto* editor = OpenLower(*this, &OstraContainerBase::CurveEnvelopeEditor))
        editor->StartEditEnvelope(curve);
}

void OstraStudio::StartEditSequenceEnvelope(SequenceEnvelope* seq)
{
    if (auto* editor = OpenLower(*this, &OstraContainerBase::SequenceEnvelopeEditor))
        editor->StartEditEnvelope(seq);
}

void OstraStudio::StartEditTrack(Track* track, int32_t barIndex)
{
    // A null track does not close the pane: it goes to the automation editor as a null automation
    // track. So does a track that is neither kind.
    if (PianoRollTrack* pianoRoll = track ? track->AsPianoRoll() : nullptr)
        StartEditPianoRollTrack(pianoRoll, barIndex, 0);
    else
        StartEditAutomationTrack(track ? track->AsAutomation() : nullptr, barIndex);
}

void OstraStudio::StartEditPianoRollTrack(PianoRollTrack* track, int32_t barIndex, int32_t noteParamId)
{
    if (auto* editor = OpenLower(*this, &OstraContainerBase::PianoRoll))
        editor->StartEditTrack(track, barIndex, noteParamId);
}

void OstraStudio::StartEditAutomationTrack(AutomationTrack* track, int32_t barIndex)
{
    if (auto* editor = OpenLower(*this, &OstraContainerBase::AutomationEditor))
        editor->StartEditTrack(track, barIndex);
}

void OstraStudio::StartEditSample(Sample* sample)
{
    if (auto* editor = OpenLower(*this, &OstraContainerBase::SampleEditor))
        editor->StartEditSample(sample);
}

void OstraStudio::StartEditSampleMap(SampleMap* sampleMap)
{
    if (auto* editor = OpenLower(*this, &OstraContainerBase::SampleMapEditor))
        editor->StartEditSampleMap(sampleMap, true);
}

void OstraStudio::StartEditWaveTableSet(WaveTableSet* waveTableSet)
{
    if (auto* editor = OpenLower(*this, &OstraContainerBase::WaveTableSetEditor))
        editor->StartEditWaveTableSet(waveTableSet, false);
}

void OstraStudio::StopEditAnything(bool animate)
{
    // Root and window are checked separately, so the keyboard focus is cleared even when there is
    // no root container. A null editor closes the pane.
    if (OstraContainerBase* root = Root())
        root->OpenEditor(nullptr, animate);
    if (window)
        window->SetKeyboardFocusEditor(nullptr);
}

// Whatever is open closes, whichever editor asks.
void OstraStudio::CloseEditor(EditorScrollContainer*, bool animate) { StopEditAnything(animate); }

void OstraStudio::SetToolbarTooltip(const std::string& text)
{
    // Without a root container the text is dropped.
    if (OstraContainerBase* root = Root())
        root->ToolBar().SetTooltipText(text);
}

// Shows a freshly opened project: its first song in the sequencer, the project in the explorer,
// and the first piano roll track of an instrument channel in the lower pane.
void OstraStudio::StartEditingFirstSong()
{
    OstraContainerBase* root = Root();
    // Null without a project or when it has no songs. The sequencer is still given the null, so it
    // does not keep a song of the previous project.
    Song* first = project && !project->Songs().empty() ? project->Songs().front().get() : nullptr;
    if (sequencer)
        sequencer->StartEditSong(first);
    if (root)
        root->ProjectExplorer().StartEditProject();
    if (first)
        for (const auto& channel : first->Channels()) {
            // Other channels are passed over, and so is an instrument channel without a piano roll
            // track. If channel 0 is no instrument and channel 1 is one with a piano roll, the
            // track of channel 1 opens at bar 0.
            if (!channel->AsInstrument())
                continue;
            for (const auto& track : channel->Tracks())
                if (track->AsPianoRoll()) {
                    StartEditTrack(track.get(), 0);
                    MarkWindowDirty();
                    return;
                }
        }
    // Reached when there is no song or no such track; an editor left open could still show an
    // object of the previous project.
    StopEditAnything(false);
    MarkWindowDirty();
}

void OstraStudio::App_SelectedSongChanged(Song* song)
{
    // Playback is stopped and rewound only if the song player holds another song or does not
    // exist, so choosing the song that is already playing does not interrupt it.
    if (!songPlayer || songPlayer->Song() != song) {
        StopSong(false);
        lastSongStartTick = 0;
        SeekSong(0);
    }
    // The instrument player gets its song at Start, so a new song means a new player; false keeps
    // the stream for it.
    ShutdownInstrumentPlayer(false);
    InitializeInstrumentPlayer(song);
    // The channel masks come after the rebuild, so that they reach the new instrument player and
    // not the one just dropped.
    UpdateSongPlayerChannelMask(song);
    UpdateInstrumentPlayerChannelMask(song);
}

} // namespace ostra
