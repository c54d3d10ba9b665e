#pragma once
// What the shell asks of the song arrangement editor in the upper pane.
#include "controls/EditorScrollContainer.h"

namespace ostra {

class Channel;
class Song;
class Track;

class SequencerPane : public EditorScrollContainer {
public:
    using EditorScrollContainer::EditorScrollContainer;

    std::string_view ClassName() const override { return "Sequencer"; }

    // The edited song; none before a project is loaded.
    virtual ostra::Song* Song() const = 0;
    virtual void StartEditSong(ostra::Song* song) = 0;
    virtual Channel* SelectedChannel() const = 0;
    // A channel, or a track and its channel, or none (both null).
    virtual void SetSelectedChannel(Channel* channel, Track* track) = 0;
};

} // namespace ostra
