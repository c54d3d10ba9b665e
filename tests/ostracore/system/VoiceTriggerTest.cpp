/*
 * These tests drive synth voices through the oc* API and check the rendered audio sample by
 * sample. A parameter call takes effect when the harness next renders, so the order of calls
 * between two Render calls is what is under test. The harness appends each render to h.samples.
 * One Render step is 32 frames of interleaved stereo, or 64 floats, and h.Channel(0) gives one
 * side with 32 values per step. The expected indices all follow from those two sizes.
 */
#include <gtest/gtest.h>

#include "KnownSignals.h"

namespace oc::test {
namespace {

using VoiceTrigger = KnownSignalsTest;

TEST_F(VoiceTrigger, NoteSentAfterTheTriggerInTheSameFrameIsTheOneThatPlays)
{
    Harness h;
    // The test generator outputs its note number divided by 128, so the level shows which note was
    // in force: 64 gives 0.5 and 32 gives 0.25.
    auto note = h.StartNote(TYPE_TEST_NOTE_LEVEL);
    ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_MIDI_NOTE, 64.0f);
    h.Render(1);
    EXPECT_FLOAT_EQ(h.samples[0], 64.0f / 128.0f);

    // A retrigger takes the note sent after it, not the one before.
    ocSetSynthVoiceParameter(note.synth, note.voice, id::PARAM_VOICE_TRIGGER, 0.0f);
    ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_MIDI_NOTE, 32.0f);
    h.Render(1);
    // Index 64 is the first left sample of the second block. Reading the very first sample
    // matters, because a note applied one block late would still show 0.5 here.
    EXPECT_FLOAT_EQ(h.samples[64], 32.0f / 128.0f);
}

TEST_F(VoiceTrigger, OneShotIsNotDoneWhileItsTriggerWaitsForTheRender)
{
    Harness h;
    OcSynth* synth = ocCreateSynth(h.System(), nullptr);
    const int32_t voice = ocAllocSynthVoice(synth);
    OcGenerator* g = ocCreateGenerator(synth, voice, TYPE_TEST_ONE_SHOT);
    ocSetSynthVoiceActive(synth, voice, 1);
    // An active voice is not enough to count as playing; without a trigger the generator reports
    // done.
    EXPECT_NE(ocIsGeneratorDonePlaying(g), 0) << "never triggered";

    ocSetSynthVoiceParameter(synth, voice, id::PARAM_VOICE_TRIGGER, 0.0f);
    // Nothing has been rendered since the trigger, so the pending trigger itself must count as
    // playing. Otherwise a caller that polls right after starting a sound would take it for
    // finished and drop it.
    EXPECT_EQ(ocIsGeneratorDonePlaying(g), 0);
    h.Render(1);
    float position = -1.0f;
    ASSERT_NE(ocGetGeneratorParameter(g, id::PARAM_PCM_SAMPLE_POS, &position), 0);
    // One block has been consumed, so the position is 32 frames.
    EXPECT_EQ(position, 32.0f);
    EXPECT_EQ(ocIsGeneratorDonePlaying(g), 0);
    // Three more blocks bring the total to 128 frames, past the 100 frames of sound, so the
    // one-shot ends inside the fourth block.
    h.Render(3);
    EXPECT_NE(ocIsGeneratorDonePlaying(g), 0);
    // 100 samples of sound, then silence.
    const auto left = h.Channel(0);
    EXPECT_EQ(left[99], 1.0f);
    EXPECT_EQ(left[100], 0.0f);
}

TEST_F(VoiceTrigger, ReleaseReachesEveryGeneratorOnce)
{
    Harness h;
    OcSynth* synth = ocCreateSynth(h.System(), nullptr);
    const int32_t voice = ocAllocSynthVoice(synth);
    OcGenerator* a = ocCreateGenerator(synth, voice, TYPE_TEST_ONE_SHOT);
    OcGenerator* b = ocCreateGenerator(synth, voice, TYPE_TEST_ONE_SHOT);
    ocSetSynthVoiceActive(synth, voice, 1);
    ocSetSynthVoiceParameter(synth, voice, id::PARAM_VOICE_TRIGGER, 0.0f);
    h.Render(1);
    ocSetSynthVoiceParameter(synth, voice, id::PARAM_VOICE_RELEASE, 0.0f);
    // Two blocks are rendered so that a release delivered again with the second block would show
    // up as a count of 2.
    h.Render(2);
    float releasesA = 0.0f, releasesB = 0.0f;
    // For the one-shot test generator, this parameter reads back the number of releases it has
    // received.
    ocGetGeneratorParameter(a, PARAM_TEST_LEVEL, &releasesA);
    ocGetGeneratorParameter(b, PARAM_TEST_LEVEL, &releasesB);
    EXPECT_EQ(releasesA, 1.0f);
    EXPECT_EQ(releasesB, 1.0f);
}

// The program sends values once and relies on them staying: a retrigger
// without re-sending must sound like the first note, and re-sending the same
// values mid-note must change nothing.
TEST_F(VoiceTrigger, ParametersPersistAcrossReleaseAndRetrigger)
{
    Harness h;
    auto note = h.StartNote(TYPE_TEST_SINE);
    ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_FREQUENCY, 440.0f);
    ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_GAIN, 0.5f);
    h.Render(10);
    ocSetSynthVoiceParameter(note.synth, note.voice, id::PARAM_VOICE_RELEASE, 0.0f);
    h.Render(3);
    ocSetSynthVoiceParameter(note.synth, note.voice, id::PARAM_VOICE_TRIGGER, 0.0f);
    h.Render(10);
    // The run is 10 blocks of note, 3 of release and 10 of retrigger. The first note is therefore
    // blocks 0 to 9 and the second starts at 13 * 64, giving two ranges of 640 floats. Exact
    // equality also requires the sine to restart at the same phase.
    const std::vector<float> first(h.samples.begin(), h.samples.begin() + 10 * 64);
    const std::vector<float> again(h.samples.begin() + 13 * 64, h.samples.end());
    EXPECT_EQ(first, again);
    // The peak guards against two equal but silent or unscaled notes, which would pass the
    // comparison above.
    EXPECT_NEAR(MaxAbs(first), 0.5f, 1e-3f);
}

TEST_F(VoiceTrigger, ResendingIdenticalValuesMidNoteIsBitIdentical)
{
    // Each call builds its own harness, so the two runs share no voice or generator state and
    // differ only in the resending.
    auto play = [](bool resend) {
        Harness h;
        auto note = h.StartNote(TYPE_TEST_SINE);
        ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_FREQUENCY, 523.25f);
        ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_GAIN, 0.8f);
        ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_PAN, -0.25f);
        ocSetSynthParameter(note.synth, id::PARAM_MIX_VOLUME, 0.7f);
        for (int frame = 0; frame < 40; ++frame) {
            if (resend) {
                ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_FREQUENCY, 523.25f);
                ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_GAIN, 0.8f);
                ocSetGeneratorParameterFloat(note.generator, id::PARAM_GEN_PAN, -0.25f);
                ocSetSynthParameter(note.synth, id::PARAM_MIX_VOLUME, 0.7f);
                // The enabled flag and the kill volume are not sent before the loop, so sending
                // 1.0 must match the state the synth and voice already have.
                ocSetSynthParameter(note.synth, id::PARAM_MIX_ENABLED, 1.0f);
                ocSetSynthVoiceKillVolume(note.synth, note.voice, 1.0f);
            }
            h.RenderFrame();
        }
        return h.samples;
    };
    EXPECT_EQ(play(false), play(true));
}

TEST_F(VoiceTrigger, InactiveVoiceIsSilentAndKeepsItsState)
{
    Harness h;
    auto note = h.StartNote(TYPE_TEST_CONSTANT);
    ocSetGeneratorParameterFloat(note.generator, PARAM_TEST_LEVEL, 0.25f);
    h.Render(1);
    // Deactivating pauses the voice for one block, frames 32 to 63. Sound must be back at frame 64
    // without a new trigger or level.
    ocSetSynthVoiceActive(note.synth, note.voice, 0);
    h.Render(1);
    ocSetSynthVoiceActive(note.synth, note.voice, 1);
    h.Render(1);
    const auto left = h.Channel(0);
    EXPECT_EQ(left[31], 0.25f);
    for (int i = 32; i < 64; ++i)
        ASSERT_EQ(left[i], 0.0f) << i;
    EXPECT_EQ(left[64], 0.25f);
}

TEST_F(VoiceTrigger, ClearedVoiceHasNoGeneratorsLeft)
{
    Harness h;
    auto note = h.StartNote(TYPE_TEST_CONSTANT);
    h.Render(1);
    // The voice is deactivated, cleared and freed in this order before it is allocated again.
    ocSetSynthVoiceActive(note.synth, note.voice, 0);
    ocClearSynthVoice(note.synth, note.voice);
    ocFreeSynthVoice(note.synth, note.voice);
    const int32_t again = ocAllocSynthVoice(note.synth);
    // Getting the same index back is what gives the silence check its force: a generator left
    // behind in that slot would sound once the voice is active again.
    EXPECT_EQ(again, note.voice);
    ocSetSynthVoiceActive(note.synth, again, 1);
    h.Render(1);
    EXPECT_EQ(MaxAbs(h.Channel(0, 1)), 0.0f);
}

} // namespace
} // namespace oc::test
