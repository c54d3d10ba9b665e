// What the sound-font generator state sends for a note: one sub-voice per
// matching region pair, none for a note no region covers, the clearing of a
// sub-voice whose envelope has ended, and "done" as the sound engine sees it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/kinds/SoundFontGeneratorState.h"
#include "engine/states/GeneratorStateKinds.h"
#include "engine/states/VoiceState.h"
#include "generators/soundfont/SoundFontGenerator.h"
#include "soundfont/SoundFontManager.h"
#include "soundfont/SoundFontPreset.h"
#include "soundfont/SoundFontTestBank.h"
#include "support/GeneratorKindsEnvironment.h"
#include "support/RecordingCore.h"
#include "support/VoiceTestSong.h"

namespace ostra::test {
namespace {

namespace fs = std::filesystem;

// A bank of one preset over two instrument regions on keys 60..72 (the
// second also on velocities 0..63 only), each with its own sample.
TestBank TwoRegionBank()
{
    TestBank bank = TestBank::OneNote(1000);
    TestSample second = bank.samples[0];
    second.name = "second";
    bank.samples.push_back(second);
    bank.instruments[0].zones = {
        {{Range(43, 60, 72), Gen(54, 1), Gen(53, 0)}, {}},
        {{Range(43, 60, 72), Range(44, 0, 63), Gen(34, -1200), Gen(53, 1)}, {}},
    };
    return bank;
}

class SoundFontVoice {
public:
    explicit SoundFontVoice(const TestBank& bank)
    {
        path = fs::temp_directory_path() / ("ostra-sf-state-" + std::to_string(::getpid()) + ".sf2");
        // Opening a bank by path remembers its folder in the settings: keep
        // them out of the user's.
        settings = fs::temp_directory_path() / ("ostra-sf-state-settings-" + std::to_string(::getpid()));
        ::setenv("XDG_DATA_HOME", settings.c_str(), 1);
        const auto bytes = bank.Build();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
        generator = static_cast<SoundFontGenerator*>(song.instrument->CreateGenerator(GeneratorType::SoundFont));
        generator->SetSoundFont(path.string(), path.filename().string(), "Tone");
        EXPECT_NE(generator->Preset(), nullptr);
        InstrumentChannelState& channel = song.Start();
        voice = std::make_unique<VoiceState>(&channel, OstraCore::AllocSynthVoice(channel.NativeSynth()));
        auto made = GeneratorStateKinds::Create(voice.get(), generator);
        state = dynamic_cast<SoundFontGeneratorState*>(made.get());
        voice->AddGeneratorState(std::move(made));
    }
    ~SoundFontVoice()
    {
        voice.reset();
        SoundFontManager::Instance().Clear();
        fs::remove(path);
        fs::remove_all(settings);
    }

    void Play(int32_t key, float velocity)
    {
        Note* note = song.AddNote(key, 0, 96);
        note->SetParameterValue(GeneratorParameters::PerNoteVelocity, ParameterValue(velocity));
        core.Clear();
        voice->Trigger(note, nullptr, 0, 0);
    }
    std::vector<CoreCall> Sent(uint32_t id)
    {
        std::vector<CoreCall> calls;
        for (const CoreCall& call : core.Calls())
            if (call.id == id && call.target == state->NativeGenerator())
                calls.push_back(call);
        return calls;
    }

    RecordingCore core;
    VoiceTestSong song;
    fs::path path;
    fs::path settings;
    SoundFontGenerator* generator = nullptr;
    SoundFontGeneratorState* state = nullptr;
    std::unique_ptr<VoiceState> voice;
};

TEST(SoundFontGeneratorStateTest, EachMatchingRegionPairGetsASubVoiceWithItsOwnSample)
{
    SoundFontVoice v(TwoRegionBank());
    ASSERT_NE(v.state, nullptr);
    v.Play(64, 0.4f);
    ASSERT_EQ(v.state->NumActiveSubVoices(), 2);
    const auto counts = v.Sent(OstraCore::PARAM_SF2_NUM_SUBVOICES);
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0].value, 2.0f);
    std::vector<const void*> data;
    for (const CoreCall& call : v.Sent(OstraCore::PARAM_SF2_SAMPLE_DATA))
        if (call.data)
            data.push_back(call.data);
    const auto& regions = v.generator->Preset()->regions[0].instrument->regions;
    EXPECT_EQ(data, (std::vector<const void*>{regions[0].sample->Data(), regions[1].sample->Data()}));
    EXPECT_FALSE(v.state->IsDonePlaying());

    // A loud note leaves out the soft-only region; the sub-voice left over
    // from the last note is silenced first.
    v.Play(64, 1.0f);
    EXPECT_EQ(v.state->NumActiveSubVoices(), 1);
    const auto cleared = v.Sent(OstraCore::PARAM_SF2_SAMPLE_DATA);
    ASSERT_GE(cleared.size(), 2u);
    EXPECT_EQ(cleared[0].data, nullptr);
    EXPECT_EQ(cleared[1].data, nullptr);
}

TEST(SoundFontGeneratorStateTest, NoteInNoRegionSetsUpNothingAndIsDoneAtOnce)
{
    SoundFontVoice v(TwoRegionBank());
    v.Play(30, 0.8f);
    EXPECT_EQ(v.state->NumActiveSubVoices(), 0);
    const auto counts = v.Sent(OstraCore::PARAM_SF2_NUM_SUBVOICES);
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0].value, 0.0f);
    EXPECT_TRUE(v.state->IsDonePlaying());
}

TEST(SoundFontGeneratorStateTest, ReleasedSubVoiceIsClearedOnceSilent)
{
    SoundFontVoice v(TwoRegionBank());
    v.Play(64, 1.0f);
    const UpdateContext step = VoiceTestSong::UpdateAt(0.0);
    for (int i = 0; i < 30; ++i)
        v.voice->Update(step);
    const auto gains = v.Sent(OstraCore::PARAM_SF2_GAIN);
    ASSERT_FALSE(gains.empty());
    EXPECT_GT(gains.back().value, 0.5f);
    v.voice->Release(10);
    v.core.Clear();
    // The default release is about a millisecond.
    for (int i = 0; i < 30; ++i)
        v.voice->Update(step);
    EXPECT_TRUE(v.state->SubVoice(0).IsDone());
    const auto data = v.Sent(OstraCore::PARAM_SF2_SAMPLE_DATA);
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data.back().data, nullptr);
}

// The state answers "done" itself while a looping sample still sounds; the
// answer must be the sound engine's at every frame: for a sample that plays
// to its end, one that loops, and one that loops until its release (which
// then plays on to the end), released before and after the sample's end,
// with a release long enough to outlast the sample.
TEST(SoundFontGeneratorStateTest, DoneIsTheSoundEnginesAnswerEveryFrame)
{
    struct Case {
        int loopMode;
        int releaseFrame;
    } cases[] = {{0, 10}, {0, 200}, {1, 10}, {1, 200}, {3, 10}, {3, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE("loop mode " + std::to_string(c.loopMode) + ", release at frame " +
                     std::to_string(c.releaseFrame));
        TestBank bank = TestBank::OneNote(4000);
        // Release of 2 s (1200 timecents).
        bank.instruments[0].zones = {{{Gen(38, 1200), Gen(54, int16_t(c.loopMode)), Gen(53, 0)}, {}}};
        SoundFontVoice v(bank);
        v.Play(60, 1.0f);
        ASSERT_EQ(v.state->NumActiveSubVoices(), 1);
        const OstraCore::AudioSystemHandle system = v.song.player.AudioSystem();
        ASSERT_NE(system, nullptr);
        std::vector<float> buffer(2 * BasePlayer::FrameSize);
        const UpdateContext step = VoiceTestSong::UpdateAt(0.0, double(BasePlayer::FrameSize) / 48000.0);
        bool done = false;
        int frame = 0;
        for (; frame < 6000 && !done; ++frame) {
            if (frame == c.releaseFrame)
                v.voice->Release(10);
            v.voice->Update(step);
            const bool engineDone = OstraCore::IsGeneratorDonePlaying(v.state->NativeGenerator()) != 0;
            done = v.state->IsDonePlaying();
            ASSERT_EQ(done, engineDone) << "frame " << frame;
            OstraCore::RenderAudioSystem(system, buffer.data());
        }
        EXPECT_TRUE(done);
    }
}

TEST(SoundFontGeneratorStateTest, ExclusiveClassCutsOnlyTheSamePreset)
{
    // Generator A plays the built-in drum kit, whose hi-hats 42 and 46 share
    // class 1; generator B a bank whose keys from 44 up have class 1 too,
    // but whose key 42 has none.
    TestBank other = TestBank::OneNote();
    other.instruments[0].zones = {{{Range(43, 0, 43), Gen(53, 0)}, {}},
                                  {{Range(43, 44, 127), Gen(57, 1), Gen(53, 0)}, {}}};
    const fs::path path = fs::temp_directory_path() / ("ostra-sf-class-" + std::to_string(::getpid()) + ".sf2");
    const fs::path settings = fs::temp_directory_path() / ("ostra-sf-class-settings-" + std::to_string(::getpid()));
    ::setenv("XDG_DATA_HOME", settings.c_str(), 1);
    const auto bytes = other.Build();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    {
        VoiceTestSong song;
        auto* drums = static_cast<SoundFontGenerator*>(song.instrument->CreateGenerator(GeneratorType::SoundFont));
        drums->SetPresetName(SoundFontManager::BuiltInSoundFontDrumPresetName);
        auto* tone = static_cast<SoundFontGenerator*>(song.instrument->CreateGenerator(GeneratorType::SoundFont));
        tone->SetSoundFont(path.string(), path.filename().string(), "Tone");
        ASSERT_NE(drums->Preset(), nullptr);
        ASSERT_NE(tone->Preset(), nullptr);
        song.AddNote(46, 0, 192);
        song.AddNote(42, 24, 96);
        InstrumentChannelState& channel = song.Start();
        const auto stateOf = [&](int32_t key, Generator* generator) -> const SoundFontGeneratorState* {
            for (VoiceState* voice : channel.ActiveVoices())
                if (voice->NoteValue() == key)
                    for (const auto& state : voice->GeneratorStates())
                        if (state->GetGenerator() == generator)
                            return dynamic_cast<const SoundFontGeneratorState*>(state.get());
            return nullptr;
        };
        const auto killed = [](const SoundFontGeneratorState* state) {
            int32_t count = 0;
            for (int32_t i = 0; i < state->NumActiveSubVoices(); ++i)
                count += state->SubVoice(i).KilledExclusiveClass() ? 1 : 0;
            return count;
        };
        song.AdvanceTicks(0, 10, true);
        const SoundFontGeneratorState* openHat = stateOf(46, drums);
        const SoundFontGeneratorState* otherBank = stateOf(46, tone);
        ASSERT_NE(openHat, nullptr);
        ASSERT_NE(otherBank, nullptr);
        ASSERT_GT(openHat->NumActiveSubVoices(), 0);
        ASSERT_EQ(otherBank->NumActiveSubVoices(), 1);
        EXPECT_EQ(otherBank->SubVoice(0).ExclusiveClass(), 1);
        EXPECT_EQ(killed(openHat), 0);

        song.AdvanceTicks(11, 30);
        ASSERT_NE(stateOf(42, drums), nullptr);
        EXPECT_EQ(killed(openHat), openHat->NumActiveSubVoices());
        EXPECT_EQ(killed(otherBank), 0);
    }
    SoundFontManager::Instance().Clear();
    fs::remove(path);
    fs::remove_all(settings);
}

} // namespace
} // namespace ostra::test
