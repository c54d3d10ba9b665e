#pragma once
// A player whose channel states record what the clock hands them, frame by
// frame, so tests can read ticks, bars, loops and updates off the record.
#include <memory>
#include <vector>

#include "engine/players/BasePlayer.h"
#include "engine/states/MasterChannelState.h"
#include "model/song/MasterChannel.h"
#include "model/project/Project.h"
#include "model/song/Song.h"

namespace ostra::test {

struct AdvanceRecord {
    int32_t frame;
    AdvanceContext context;
};

struct UpdateRecord {
    int32_t frame;
    UpdateContext context;
};

struct ClockRecord {
    int32_t frame = 0;
    std::vector<AdvanceRecord> advances;
    std::vector<UpdateRecord> updates;
    int32_t modificationChecks = 0;
};

class RecordingMasterState : public MasterChannelState {
public:
    RecordingMasterState(BasePlayer* player, MasterChannel* channel, ClockRecord* record)
        : MasterChannelState(player, channel), record_(record)
    {
    }
    void Advance(const AdvanceContext& context) override { record_->advances.push_back({record_->frame, context}); }
    void Update(const UpdateContext& context) override { record_->updates.push_back({record_->frame, context}); }
    void CheckForUserModifications(const AdvanceContext&) override { ++record_->modificationChecks; }

private:
    ClockRecord* record_;
};

class ClockTestPlayer : public BasePlayer {
public:
    explicit ClockTestPlayer(int32_t sampleRate = 48000, bool native = false) : BasePlayer(sampleRate)
    {
        SetCreateNativeObjects(native);
    }

    // Plays one frame and counts it.
    bool Frame()
    {
        const bool ok = PlaySongAudioFrame();
        ++record.frame;
        return ok;
    }

    ClockRecord record;

protected:
    std::unique_ptr<ChannelState> CreateChannelState(Channel* channel) override
    {
        if (channel == song->GetMasterChannel())
            return std::make_unique<RecordingMasterState>(this, static_cast<MasterChannel*>(channel), &record);
        return BasePlayer::CreateChannelState(channel);
    }
};

// The first frame in which each song tick was advanced.
inline int32_t FirstFrameOfPlayerTick(const ClockRecord& record, int32_t playerTick)
{
    for (const auto& advance : record.advances)
        if (advance.context.PlayerTick == playerTick)
            return advance.frame;
    return -1;
}

} // namespace ostra::test
