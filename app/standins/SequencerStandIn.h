#pragma once
// Stand-in of the song arrangement editor: it edits a song, selects the
// song's first instrument channel and, when its song is deleted, edits the
// project's first remaining song, as the real one will.
#include <memory>

#include "app/panes/SequencerPane.h"
#include "app/standins/ReportingEditor.h"

namespace ostra {

class OstraStudio;

class SequencerStandIn : public ReportingEditor<SequencerPane> {
public:
    using ReportingEditor::ReportingEditor;
    ~SequencerStandIn() override;

    ostra::Song* Song() const override { return song; }
    void StartEditSong(ostra::Song* s) override;
    Channel* SelectedChannel() const override { return selectedChannel; }
    void SetSelectedChannel(Channel* channel, Track* track) override;
    // The song and channel go into snapshots as references, so an undo step
    // that rebuilds them leaves nothing dangling.
    void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) override;

private:
    void ListenForDeletions();
    void App_ObjectDeleted(const void* object);

    ostra::Song* song = nullptr;
    Channel* selectedChannel = nullptr;
    OstraStudio* listenedApp = nullptr;
    // Cleared when the stand-in goes; the application's handler then does
    // nothing, so the stand-in never has to reach an application that may
    // already be gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace ostra
