#pragma once
// One lane of a song: its tracks, its effect chain and the mix values
// applied to what the lane produces (volume, balance and the effect send,
// the bus its output goes into). Every channel is a parameter controller.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/base/Color.h"
#include "model/parameters/ControllerParamId.h"
#include "model/instruments/Effect.h"
#include "model/base/HashName.h"
#include "model/project/IProjectSerializable.h"
#include "model/parameters/ParameterController.h"
#include "model/song/Track.h"

namespace ostra {

class AutomationTrack;
class Effect;
class EffectChannel;
class Instrument;
class InstrumentChannel;
class ParameterInfo;
class Project;
class Song;

class Channel : public ParameterController, public IProjectSerializable {
public:
    Channel() = default;
    Channel(Song* song, int32_t id, std::string name);

    virtual HashName TypeName() const = 0;
    virtual std::string IconName() const { return {}; }
    Color ParameterColor() const override { return color_; }
    // Each kind returns its own table; this empty one serves kinds without.
    ParameterSet& Parameters() const override;
    std::string ToString() const { return name_; }
    // Builds the parameter tables of every channel kind.
    static void BuildParameterTables();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Refuses an empty name and one that a channel of the song already has.
    void Rename(const std::string& name);
    Song* GetSong() const { return song_; }
    void SetSong(Song* song) { song_ = song; }
    bool Muted() const { return muted_; }
    void SetMuted(bool muted) { muted_ = muted; }
    int32_t Icon() const { return icon_; }
    void SetIcon(int32_t icon) { icon_ = icon; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    int32_t EffectSendChannelId() const { return effectSendChannelId_; }
    void SetEffectSendChannelId(int32_t id) { effectSendChannelId_ = id; }
    // The effect or master channel this one sends into, none without one.
    EffectChannel* EffectSend() const;
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    float Balance() const { return balance_; }
    void SetBalance(float balance) { balance_ = balance; }
    int32_t IndexInSong() const;
    int64_t EffectChainPlayerVersion() const { return effectChainPlayerVersion_; }
    void IncrementEffectChainPlayerVersion();
    InstrumentChannel* AsInstrument();
    EffectChannel* AsEffectChain();
    const std::vector<std::unique_ptr<Track>>& Tracks() const { return tracks_; }
    const std::vector<std::unique_ptr<Effect>>& Effects() const { return effects_; }

    // The effect chain. The caller stamps the chain with
    // IncrementEffectChainPlayerVersion after changing it.
    Effect* CreateEffect(HashName kind);
    // Also removes the automation tracks that drove the effect. Returns the
    // removed effect for the caller to keep or drop.
    std::unique_ptr<Effect> DeleteEffect(const Effect* effect);
    bool ReorderEffect(int from, int to);
    Effect* FindEffect(int32_t id) const;

    // Following the sends from this channel reaches a channel twice.
    bool HasEffectChainLoop() const;

    // Tracks.
    AutomationTrack* CreateAutomationTrack(const IParameterController& controller, const ParameterInfo& description);
    int32_t GetFirstAutomationTrackIndex() const;
    void DeleteTrack(const Track* track);
    // Removes the track and hands it back, so a caller can keep it alive
    // while listeners still look at it; none when it is not this channel's.
    std::unique_ptr<Track> DetachTrack(const Track* track);
    bool ReorderTrack(int from, int to);

    // Lookups.
    Track* FindTrack(int32_t id) const;
    Pattern* FindPattern(int32_t id) const;
    virtual IParameterController* FindParameterController(int32_t id);
    // The owner FindParameterController finds, as the describer of its
    // parameters; none when it has no parameter set.
    IParameterProvider* FindParameterProvider(int32_t id);
    ParameterInfo* FindControllerParameter(ControllerParamId target);
    virtual AutomationTrack* FindAutomationTrack(ControllerParamId target) const;
    int32_t FindLargestUniqueId() const override;

    // What other objects' deletion means for this channel.
    virtual bool ControlsParameterController(const IParameterController& controller) const;
    virtual void NotifyParameterControllerDeleted(const IParameterController& controller);
    virtual void NotifyInstrumentDeleted(const Instrument*) {}

    void InvalidateCumulativeCache();
    void RemovePatternsPastEndOfSong();

    void Serialize(ProjectBuffer& buffer) override;

protected:
    // Inserts before the first automation track, or appends without one.
    Track* InsertTrackBeforeAutomation(std::unique_ptr<Track> track);
    void RemoveTrackAt(size_t index) { tracks_.erase(tracks_.begin() + std::ptrdiff_t(index)); }
    // What a kind writes before the common controller record.
    virtual void SerializePreController(ProjectBuffer&) {}
    void SerializeParameterValues(ProjectBuffer& buffer) override;
    // What a kind writes after its tracks.
    virtual void SerializePostTracks(ProjectBuffer&) {}

public:
    // The effect chain alone: an undo step of the chain covers only this.
    void SerializeEffects(ProjectBuffer& buffer);

private:
    void SerializeTracks(ProjectBuffer& buffer);

    std::string name_;
    Song* song_ = nullptr;
    bool muted_ = false;
    int32_t icon_ = 0;
    int64_t effectChainPlayerVersion_ = 0;
    Color color_;
    std::vector<std::unique_ptr<Track>> tracks_;
    std::vector<std::unique_ptr<Effect>> effects_;
    int32_t effectSendChannelId_ = 0;
    float volume_ = 1.0f;
    float balance_ = 0.0f;
};

} // namespace ostra
