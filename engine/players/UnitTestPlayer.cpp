/*
 * Renders a song in a plain loop and turns what happens into two text streams. Samples are written
 * in EndAudioFrame as each rendered buffer arrives, while the log is fed both by the player's own
 * notifications and by the library's calls, which reach this object through
 * OstraCore::GlobalCallback. That pointer is global, so only one such render can be logged at a
 * time. Leading tabs in the log lines show how deep a call or event is nested.
 */
#include "engine/players/UnitTestPlayer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "model/song/Channel.h"
#include "platform/audio/AlignedAudioBuffer.h"
#include "platform/text/Rounding.h"

namespace ostra {

namespace {

// Gives the shortest text that reads back as the same float, whatever the locale, so 0.5 becomes
// "0.5" and 1.0 becomes "1". The longest such text fits well within 32 characters, so the result
// needs no error check.
std::string FloatText(float value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

std::string HexText(const void* data)
{
    char text[24];
    // Sixteen upper-case digits padded with zeros and without a prefix, so a null pointer prints
    // as sixteen zeros.
    std::snprintf(text, sizeof(text), "%016llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(data)));
    return text;
}


std::string IdText(uint32_t id)
{
    return std::to_string(id);
}

std::string ChannelName(const ChannelState& state)
{
    // A state without a channel gives an empty name, and its log line then ends after the space.
    return state.GetChannel() ? state.GetChannel()->Name() : std::string();
}

} // namespace

// The sample rate is fixed, so dumps of the same song stay comparable.
UnitTestPlayer::UnitTestPlayer() : BasePlayer(48000) {}

void UnitTestPlayer::GenerateUnitTestOutput(ostra::Song* newSong, std::ostream& log, std::ostream& samples)
{
    log_ = &log;
    samples_ = &samples;
    LogLine("Init");
    // Set before BeginPlaySong so that the calls made while the song is prepared are logged too,
    // and cleared after the loop so the library does not keep calling this object.
    OstraCore::GlobalCallback = this;
    BeginPlaySong(newSong);
    while (PlaySongAudioFrame()) {
    }
    OstraCore::GlobalCallback = nullptr;
}

// Nothing is clamped to the 16-bit range: 2.0 gives 65535, written as "  +65535". Zero counts as
// positive and is written "+0". Text of eight or more characters is kept whole.
std::string UnitTestPlayer::FormatSample(float sample)
{
    const int32_t value = text::RoundToInt32(double(sample * 32767.5f));
    // The absolute value is taken in 64 bits because the lowest int32_t has no positive
    // counterpart in 32.
    const std::string signedText = (value >= 0 ? "+" : "-") + std::to_string(std::abs(int64_t(value)));
    return signedText.size() >= 8 ? signedText : std::string(8 - signedText.size(), ' ') + signedText;
}

// Takes the finished buffer from the base player, writes its interleaved left and right samples
// and gives the buffer back itself. It returns null so that the caller never receives a buffer
// already released; clipped stays as the base call left it.
AlignedAudioBuffer* UnitTestPlayer::EndAudioFrame(bool& clipped)
{
    AlignedAudioBuffer* buffer = BasePlayer::EndAudioFrame(clipped);
    if (!buffer)
        return nullptr;
    const float* data = buffer->Data();
    if (samples_) {
        for (int32_t i = 0; i < buffer->NumFrames(); ++i)
            *samples_ << FormatSample(data[2 * i]) << ' ' << FormatSample(data[2 * i + 1]) << '\n';
    }
    buffer->Release();
    return nullptr;
}

void UnitTestPlayer::LogLine(const std::string& line)
{
    // Without a log stream, as before the first GenerateUnitTestOutput, lines are dropped.
    if (log_)
        *log_ << line << '\n';
}

void UnitTestPlayer::NotifySongFrame()
{
    // The leading line break leaves a blank line before each song frame's block.
    LogLine("\nSong Advance " + std::to_string(SongTick()));
}

void UnitTestPlayer::NotifyVoiceEvent(int32_t channelId, VoiceEvent event)
{
    // The event is logged as its number, so reordering the VoiceEvent values changes the log.
    LogLine("\t\tVoice #" + std::to_string(channelId) + " " + std::to_string(int32_t(event)));
}

void UnitTestPlayer::NotifyChannelAdvance(const ChannelState& state)
{
    LogLine("\tChannel Advance " + ChannelName(state));
}

void UnitTestPlayer::NotifyChannelUpdate(const ChannelState& state)
{
    LogLine("\tChannel Update " + ChannelName(state));
}

void UnitTestPlayer::CreateAudioSystem(int32_t) { LogLine("\tAudioSystem Create"); }
void UnitTestPlayer::DeleteAudioSystem() { LogLine("\tAudioSystem Delete"); }
void UnitTestPlayer::RenderAudioSystem() { LogLine("\tAudioSystem Render"); }
void UnitTestPlayer::CreateSynth() { LogLine("\tSynth Create"); }
void UnitTestPlayer::CreateEffectChain() { LogLine("\tEffectChain Create"); }
void UnitTestPlayer::ClearEffectChain() { LogLine("\tEffectChain Clear"); }
void UnitTestPlayer::CreateEffect(uint32_t type) { LogLine("\t\tEffect Create " + IdText(type)); }

void UnitTestPlayer::CreateGenerator(uint32_t type, int32_t voice)
{
    LogLine("\t\tGenerator Create " + IdText(type) + " Voice #" + std::to_string(voice));
}

// The voice argument is left out of the line, unlike in the free and clear entries.
void UnitTestPlayer::AllocSynthVoice(int32_t) { LogLine("\t\tSynth AllocVoice"); }
void UnitTestPlayer::FreeSynthVoice(int32_t voice) { LogLine("\t\tSynth FreeVoice #" + std::to_string(voice)); }
void UnitTestPlayer::ClearSynthVoice(int32_t voice) { LogLine("\t\tSynth ClearVoice #" + std::to_string(voice)); }

void UnitTestPlayer::SetSynthVoiceActive(int32_t voice, int32_t active)
{
    LogLine("\t\tSynth SetVoiceActive #" + std::to_string(voice) + " = " + std::to_string(active));
}

void UnitTestPlayer::SetAudioSystemParameter(uint32_t id, float value)
{
    LogLine("\t\tAudioSystem Param " + IdText(id) + " = " + FloatText(value));
}

void UnitTestPlayer::SetEffectChainParameter(uint32_t id, float value)
{
    LogLine("\t\tEffectChain Param " + IdText(id) + " = " + FloatText(value));
}

void UnitTestPlayer::SetEffectParameter(uint32_t id, float value)
{
    LogLine("\t\tEffect Param " + IdText(id) + " = " + FloatText(value));
}

void UnitTestPlayer::SetGeneratorParameter(uint32_t id, float value)
{
    LogLine("\t\t\tGenerator Param " + IdText(id) + " = " + FloatText(value));
}

void UnitTestPlayer::SetGeneratorParameter(uint32_t id, const std::string& text)
{
    LogLine("\t\t\tGenerator Param " + IdText(id) + " = " + text);
}

// A raw character pointer would also land in this overload, since its conversion to const void* is
// preferred over building a std::string, and would be logged as an address.
void UnitTestPlayer::SetGeneratorParameter(uint32_t id, const void* data)
{
    LogLine("\t\t\tGenerator Param " + IdText(id) + " = " + HexText(data));
}

void UnitTestPlayer::SetRenderableParameter(uint32_t id, float value)
{
    LogLine("\tRenderable Param " + IdText(id) + " = " + FloatText(value));
}

void UnitTestPlayer::SetSynthParameter(uint32_t id, float value)
{
    LogLine("\t\tSynth Param " + IdText(id) + " = " + FloatText(value));
}

void UnitTestPlayer::SetSynthVoiceParameter(int32_t voice, uint32_t id, float value)
{
    LogLine("\t\tVoice #" + std::to_string(voice) + " Param " + IdText(id) + " = " + FloatText(value));
}

} // namespace ostra
