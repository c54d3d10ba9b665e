/*
 * Holds the bar grid and the channels together, with inline accessors that trust the grid to be up
 * to date. Code that changes a bar or the length has to finish with UpdateBarStartTicks, because
 * ticks are stored, not computed on request. The song owns its channels; the pointers it hands out
 * are borrowed and end with the channel. Seconds come from a separate cache, created when first
 * needed.
 */
#pragma once
// One arrangement of the project: bars with their time signatures and start
// ticks, a loop point, and an ordered list of channels that always holds a
// master channel. Musical time is 96 ticks per quarter note.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/song/ChannelMask.h"
#include "model/base/Color.h"
#include "model/base/HashName.h"
#include "model/parameters/IParameterController.h"
#include "model/project/IProjectSerializable.h"
#include "model/song/SongTimeCache.h"
#include "model/song/TimeSignature.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Channel;
class Envelope;
class Instrument;
class MasterChannel;
class Pattern;
class Project;
class Track;

class Song : public IParameterController, public IProjectSerializable {
public:
    struct BarInfo {
        int32_t StartTick = 0;
        bool CustomTimeSignature = false;
        // Counts only while CustomTimeSignature is set; otherwise use GetTimeSignatureForBar,
        // which falls back to the song's signature.
        ostra::TimeSignature TimeSignature;

        // When reading a bar without its own signature, songTimeSignature is copied in.
        void Serialize(ProjectBuffer& buffer, ostra::TimeSignature songTimeSignature);
        std::string ToString() const { return std::to_string(StartTick) + ":" + TimeSignature.ToString(); }
    };

    static inline LocalizedString BaseChannelName;
    static const LocalizedTexts Texts;

    // Makes an empty song without channels or bars, to be filled by Serialize.
    Song();
    Song(ostra::Project* project, int32_t id, std::string name);
    // Defined in the source file because destroying the owned channels needs the complete Channel
    // type, which is only declared here.
    ~Song() override;

    int32_t Id() const override { return id_; }
    Color ParameterColor() const override { return color_; }
    ostra::Project* Project() const { return project_; }
    void SetProject(ostra::Project* project) { project_ = project; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    const std::string& Name() const { return name_; }
    const std::string& Author() const { return author_; }
    void SetAuthor(std::string author) { author_ = std::move(author); }
    void Rename(const std::string& newName);
    ostra::TimeSignature TimeSignature() const { return timeSignature_; }
    int32_t LoopPointBar() const { return loopPoint_; }
    int32_t LengthInBars() const { return songLength_; }
    const std::vector<std::unique_ptr<Channel>>& Channels() const { return channels_; }
    const std::vector<BarInfo>& BarInfos() const { return barInfos_; }
    int32_t IndexInProject() const;

    // Without a loop point this is 0, so the loop section covers the whole song.
    int32_t LoopPointTick() const { return loopPoint_ < 0 ? 0 : barInfos_[size_t(loopPoint_)].StartTick; }
    // The last entry marks the end, so its start tick is the total length.
    int32_t LengthInTicks() const { return barInfos_.empty() ? 0 : barInfos_.back().StartTick; }
    int32_t LoopSectionLengthInTicks() const { return LengthInTicks() - LoopPointTick(); }
    MasterChannel* GetMasterChannel() const;

    // Channels.
    Channel* CreateChannel(HashName typeName, const std::string& name = {}, Instrument* instrument = nullptr);
    void DeleteChannel(Channel* channel);
    // Removes the channel (sends into it go to the master) and hands it
    // back for the caller to keep alive while listeners look at it.
    std::unique_ptr<Channel> DetachChannel(Channel* channel);
    bool ReorderChannel(int from, int to);
    std::string GenerateUniqueChannelName(const std::string& baseName) const;
    std::string EnsureChannelNameUnique(const std::string& name) const;
    Channel* FindChannel(int32_t id) const;
    Channel* FindChannel(const std::string& name) const;
    // The index must be valid here and in the toggles below; nothing checks it.
    bool IsChannelEnabled(int index) const;
    bool IsChannelSolo(int index) const;
    void ToggleChannelEnabled(int index);
    void ToggleChannelSolo(int index);
    void SoloChannel(int index);
    ChannelMask BuildChannelMask() const;
    std::vector<int32_t> GetEffectSendListChannelIds() const;
    std::vector<std::string> GetEffectSendListNames() const;

    // Lookups and walks.
    Track* FindTrack(int32_t id) const;
    Pattern* FindPattern(int32_t id) const;
    IParameterController* FindParameterController(int32_t id);
    Envelope* FindEnvelope(int32_t id) const;
    std::vector<Instrument*> GetAllUsedInstruments() const;
    std::vector<Track*> GetAllTracks(bool forceAtLeastOneTrack) const;
    int GetTotalNumTracks(bool forceAtLeastOneTrack) const;
    int32_t FindLargestUniqueId() const;
    void RemovePatternsPastEnd();

    // Bars and time.
    void SetDefaultTimeSignature(ostra::TimeSignature signature);
    void SetLengthInBars(int32_t length);
    void SetLoopPoint(int32_t bar);
    void SetBarCustomTimeSignature(int32_t bar, ostra::TimeSignature signature);
    void ClearBarCustomTimeSignature(int32_t bar);
    void InvalidateCumulativeCaches();
    void UpdateBarStartTicks();
    ostra::TimeSignature GetTimeSignatureForBar(int32_t bar) const;
    bool BarHasCustomTimeSignature(int32_t bar) const { return barInfos_[size_t(bar)].CustomTimeSignature; }
    int32_t GetBarLengthInTicks(int32_t bar) const;
    // Adds up count bars starting at bar, all of which must exist; a count of zero gives 0.
    int32_t GetBarRangeLengthInTicks(int32_t bar, int32_t count) const;
    int32_t GetBarAtTick(int32_t tick) const;
    int32_t GetBarAtTick(int32_t tick, int32_t& tickInBar) const;
    // Also accepts LengthInBars() as the bar, which gives the end of the song.
    int32_t GetBarStartInTicks(int32_t bar) const { return barInfos_[size_t(bar)].StartTick; }
    // The end tick itself is outside: a song of 6144 ticks accepts 0 to 6143.
    bool IsTickInSong(int32_t tick) const { return tick >= 0 && tick < LengthInTicks(); }
    static double TickToSeconds(int32_t tick, float bpm);
    // Not const, since it may create, replace or release the time cache.
    float GetTimeForTick(int32_t tick, int32_t sampleRate);
    // Costs only time: the next GetTimeForTick that needs the cache builds it again.
    void ReleaseTimeCache() { timeCache_.reset(); }

    void SerializeParameterValues(ProjectBuffer& buffer);
    void Serialize(ProjectBuffer& buffer) override;
    void ValidateIntegrity() const {}

private:
    void SerializeBars(ProjectBuffer& buffer);

    // -1 until an id is assigned or read.
    int32_t id_ = -1;
    // Not owned; may be null, in which case new channels get the id -1 and renaming skips the
    // duplicate check.
    ostra::Project* project_ = nullptr;
    Color color_;
    int32_t songLength_ = 0;
    std::string name_;
    std::string author_;
    // A bar index below songLength_, or -1 for none.
    int32_t loopPoint_ = -1;
    ostra::TimeSignature timeSignature_;
    // Holds an end entry even with no bars, so LengthInTicks gives 0 and tick lookups have an
    // entry to find.
    std::vector<BarInfo> barInfos_ = std::vector<BarInfo>(1);
    // The order is meaningful: channel indices and mask bits refer to positions in this list.
    std::vector<std::unique_ptr<Channel>> channels_;
    // Null until a tempo track makes it necessary; marked dirty whenever the start ticks are
    // rebuilt.
    std::unique_ptr<SongTimeCache> timeCache_;
};

} // namespace ostra
