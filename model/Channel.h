#pragma once
// One lane of a song. Minimal so far: identity, name, colour, mute, the mix
// values and effect send, the track list, its envelopes, and the record
// layout of its Serialize with empty effect and track lists.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Color.h"
#include "model/HashName.h"
#include "model/ControllerParamId.h"
#include "model/ParameterController.h"
#include "model/IProjectSerializable.h"
#include "model/Track.h"

namespace ostra {

class AutomationTrack;
class Project;
class Song;

class Channel : public ParameterController, public IProjectSerializable {
public:
    Channel() = default;
    Channel(Song* song, int32_t id, std::string name);

    virtual HashName TypeName() const = 0;
    Color ParameterColor() const override { return color_; }
    // The channel kinds' parameter tables are built later; until then every
    // channel shares one empty set.
    ParameterSet& Parameters() const override;
    static void BuildParameterTables();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Song* GetSong() const { return song_; }
    void SetSong(Song* song) { song_ = song; }
    bool Muted() const { return muted_; }
    void SetMuted(bool muted) { muted_ = muted; }
    int32_t EffectSendChannelId() const { return effectSendChannelId_; }
    void SetEffectSendChannelId(int32_t id) { effectSendChannelId_ = id; }
    float Volume() const { return volume_; }
    float Balance() const { return balance_; }
    const std::vector<std::unique_ptr<Track>>& Tracks() const { return tracks_; }

    Track* FindTrack(int32_t id) const;
    Pattern* FindPattern(int32_t id) const;
    IParameterController* FindParameterController(int32_t id);
    // Automation tracks do not name their target yet, so none is found.
    virtual AutomationTrack* FindAutomationTrack(ControllerParamId) const { return nullptr; }
    int32_t FindLargestUniqueId() const override;
    void InvalidateCumulativeCache() {}
    void RemovePatternsPastEndOfSong() {}

    void Serialize(ProjectBuffer& buffer) override;

protected:
    // What a kind writes before the common controller record.
    virtual void SerializePreController(ProjectBuffer&) {}
    void SerializeParameterValues(ProjectBuffer& buffer) override;
    // What a kind writes after its tracks.
    virtual void SerializePostTracks(ProjectBuffer&) {}

private:
    std::string name_;
    Song* song_ = nullptr;
    bool muted_ = false;
    int32_t icon_ = 0;
    Color color_;
    std::vector<std::unique_ptr<Track>> tracks_;
    int32_t effectSendChannelId_ = 0;
    float volume_ = 1.0f;
    float balance_ = 0.0f;
    int64_t effectChainPlayerVersion_ = 0;
};

} // namespace ostra
