#pragma once
// Stand-in for the sequencer until it is built: it remembers the edited song
// and the selected channel, and nothing selects a channel yet.
namespace ostra {

class Channel;
class Song;
class Track;

class Sequencer {
public:
    ostra::Song* Song() const { return song; }
    void StartEditSong(ostra::Song* s) { song = s; }
    Channel* SelectedChannel() const { return selectedChannel; }
    void SetSelectedChannel(Channel* channel, Track*) { selectedChannel = channel; }
    // Forgets everything of a project being unloaded.
    void Reset()
    {
        song = nullptr;
        selectedChannel = nullptr;
    }

private:
    ostra::Song* song = nullptr;
    Channel* selectedChannel = nullptr;
};

} // namespace ostra
