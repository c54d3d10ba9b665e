// The other instrument channels of the song whose notes the grid shows
// faintly, and the View button that picks them.
#include <algorithm>

#include "controls/menu/ContextMenuOption.h"
#include "controls/window/ToolkitApplication.h"
#include "editors/pianoroll/PianoRoll.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

// Rebuilds the list from the song's instrument channels, then brings the visible ids in line with
// it. It runs whenever a model object is created or deleted.
void PianoRoll::UpdateGhostNoteChannelList()
{
    // Emptied before the song is tested, so without a song the menu offers no channels.
    ghostChannelNamesAndIds.clear();
    ostra::Song* song = Song();
    if (!song)
        return;
    for (const auto& channel : song->Channels())
        if (channel->AsInstrument())
            ghostChannelNamesAndIds.emplace_back(GhostChannelFormat.Format(channel->Name()), channel->Id());
    // Without a project there is no serial to compare, so the visible ids are left as they are.
    if (!song->Project())
        return;
    // The choice lasts while the same project object stays loaded; ids of
    // another project would name unrelated channels.
    if (song->Project()->Serial() == ghostLastProjectSerial) {
        // Drops ids whose channel is gone. With 3 and 7 visible and only channels 3 and 5 listed,
        // 7 is removed and 3 stays; 5 is not switched on.
        std::erase_if(ghostVisibleChannelIds, [this](int32_t id) {
            return std::none_of(ghostChannelNamesAndIds.begin(), ghostChannelNamesAndIds.end(),
                                [id](const auto& entry) { return entry.second == id; });
        });
    } else {
        ghostVisibleChannelIds.clear();
        ghostLastProjectSerial = song->Project()->Serial();
    }
}

// Setting a state that already holds changes nothing in the set, but still asks for a repaint.
void PianoRoll::SetGhostChannelVisible(int32_t channelId, bool visible)
{
    if (visible)
        ghostVisibleChannelIds.insert(channelId);
    else
        ghostVisibleChannelIds.erase(channelId);
    MarkDirty();
}

void PianoRoll::SetAllGhostChannelsVisible(bool visible)
{
    // Cleared in both cases, so that showing all leaves exactly the listed channels and no older
    // id.
    ghostVisibleChannelIds.clear();
    if (visible)
        for (const auto& entry : ghostChannelNamesAndIds)
            ghostVisibleChannelIds.insert(entry.second);
    MarkDirty();
}

std::string PianoRoll::GhostNotesButtonValueText() const
{
    if (ghostVisibleChannelIds.empty())
        return GhostNoneLabel.Value();
    // Counts listed channels that are visible instead of taking the set's size, so an id without a
    // list entry is not counted. Two visible out of four give the count text with 2; four out of
    // four give the text for all.
    const auto shown = std::count_if(ghostChannelNamesAndIds.begin(), ghostChannelNamesAndIds.end(),
                                     [this](const auto& entry) { return ghostVisibleChannelIds.count(entry.second) > 0; });
    if (size_t(shown) == ghostChannelNamesAndIds.size())
        return GhostAllLabel.Value();
    return GhostNumSelectedFormat.Format(int(shown));
}

void PianoRoll::ShowGhostNotesMenu()
{
    std::vector<ContextMenuOption> options;
    options.emplace_back("", OffLabel.Value(), [this] { SetAllGhostChannelsVisible(false); });
    options.emplace_back("", AllLabel.Value(), [this] { SetAllGhostChannelsVisible(true); });
    // The id is copied into both callbacks because they run after this loop has ended. The click
    // reads the current state and flips it.
    for (const auto& [text, id] : ghostChannelNamesAndIds)
        options.emplace_back(
            text, std::string(), [this, id = id] { SetGhostChannelVisible(id, ghostVisibleChannelIds.count(id) == 0); },
            [this, id = id] {
                // Asked through a callback, not fixed when the menu is built: the menu stays open
                // on a click, and its check marks have to follow the set.
                return ghostVisibleChannelIds.count(id) ? ContextMenuCheckState::Checked : ContextMenuCheckState::Unchecked;
            });
    if (App())
        App()->ShowContextMenuAsync(std::move(options),
                                    ContextMenuFlags(ContextMenuDontCloseOnClick | ContextMenuIgnoreFirstClickOutside),
                                    Color());
}

void PianoRoll::UpdateUsesGeneratorGroups()
{
    const InstrumentChannel* channel = Channel();
    const Instrument* instrument = channel ? channel->GetInstrument() : nullptr;
    // False without a channel or an instrument, and also when the highest group is 0.
    usesGeneratorGroups = instrument && instrument->GetMaxGeneratorGroup() > 0;
}

} // namespace ostra
