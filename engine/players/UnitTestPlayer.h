#pragma once
// Plays a whole song headless, as fast as it renders, and writes what it
// produced as text, one line per stereo sample frame, so that the output
// of two builds can be compared line by line. A second writer takes the
// call and event log.
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/players/BasePlayer.h"
#include "ostracore/binding/OstraCore.h"

namespace ostra {

class Song;

class UnitTestPlayer : public BasePlayer, public OstraCore::ICoreCallback {
public:
    UnitTestPlayer();

    void GenerateUnitTestOutput(ostra::Song* song, std::ostream& log, std::ostream& samples);
    AlignedAudioBuffer* EndAudioFrame(bool& clipped) override;
    // One sample as the dump writes it: scaled to 16 bits with an explicit
    // sign, right-aligned in 8 characters.
    static std::string FormatSample(float sample);

    void NotifySongFrame() override;
    void NotifyVoiceEvent(int32_t channelId, VoiceEvent event) override;
    void NotifyChannelAdvance(const ChannelState& state) override;
    void NotifyChannelUpdate(const ChannelState& state) override;

    // The call log's mirror of the library; named as the library's calls,
    // so this DeleteAudioSystem only logs (the player's own deletes).
    void CreateAudioSystem(int32_t sampleRate) override;
    void DeleteAudioSystem() override;
    void RenderAudioSystem() override;
    void CreateSynth() override;
    void CreateEffectChain() override;
    void CreateEffect(uint32_t type) override;
    void ClearEffectChain() override;
    void CreateGenerator(uint32_t type, int32_t voice) override;
    void AllocSynthVoice(int32_t voice) override;
    void FreeSynthVoice(int32_t voice) override;
    void ClearSynthVoice(int32_t voice) override;
    void SetSynthVoiceActive(int32_t voice, int32_t active) override;
    void SetAudioSystemParameter(uint32_t id, float value) override;
    void SetEffectChainParameter(uint32_t id, float value) override;
    void SetEffectParameter(uint32_t id, float value) override;
    void SetGeneratorParameter(uint32_t id, float value) override;
    void SetGeneratorParameter(uint32_t id, const std::string& text) override;
    void SetGeneratorParameter(uint32_t id, const void* data) override;
    void SetRenderableParameter(uint32_t id, float value) override;
    void SetSynthParameter(uint32_t id, float value) override;
    void SetSynthVoiceParameter(int32_t voice, uint32_t id, float value) override;

private:
    void LogLine(const std::string& line);

    std::ostream* log_ = nullptr;
    std::ostream* samples_ = nullptr;
};

} // namespace ostra
