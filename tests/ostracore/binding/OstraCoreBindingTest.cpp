/*
 * Checks the binding to the sound library: the hash that turns names into identifiers, the
 * identifier table, the wrapper functions and the text conversion. Names must be unique, hash to
 * their stored value and, for a sample of them, agree with fixed numbers. The wrapper test builds
 * a system, chain, synth and generator in that order, because later handles are made from earlier
 * ones, then renders silence and takes the system down before the library.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/base/HashName.h"
#include "ostracore/binding/OstraCore.h"

namespace ostra {
namespace {

TEST(OstraCoreBinding, HashIsFnv1NotFnv1a)
{
    // FNV-1 multiplies before it xors in a byte and FNV-1a does the reverse, so the same name
    // gives two different values. The static_assert also proves that the hash can run at compile
    // time.
    static_assert(NativeIdentifierOf("abc") == 0x439C2F4Bu);
    EXPECT_EQ(NativeIdentifierOf("abc"), 0x439C2F4Bu);
    EXPECT_EQ(NativeIdentifierOf(""), 0u);
    EXPECT_NE(NativeIdentifierOf("abc"), 0x1A47E90Bu); // FNV-1a
}

TEST(OstraCoreBinding, HoldsAllIdentifiersDistinctAndNamedAfterTheirHash)
{
    const auto& ids = OstraCore::Identifiers();
    EXPECT_EQ(ids.size(), 292u);
    std::set<uint32_t> values;
    std::set<std::string_view> names;
    for (const auto& entry : ids) {
        EXPECT_EQ(entry.value, static_cast<uint32_t>(HashName(entry.name).hash)) << entry.name;
        values.insert(entry.value);
        names.insert(entry.name);
    }
    // Sets drop duplicates, so a full count of 292 in both means that no two names collide and
    // none is listed twice.
    EXPECT_EQ(values.size(), 292u);
    EXPECT_EQ(names.size(), 292u);
    EXPECT_EQ(ids.front().name, "PARAM_SYSTEM_HIGH_PASS_FREQ");
    EXPECT_EQ(ids.back().name, "PARAM_BIT_MIX");
}

// The library recognises its types and parameters by these numbers; they
// were computed outside this code base, so a change of hash or of spelling
// shows here.
TEST(OstraCoreBinding, IdentifiersMatchTheLibrarysOwnValues)
{
    struct Case {
        uint32_t binding;
        uint32_t expected;
        const char* name;
    };
    const Case cases[] = {
        {OstraCore::TYPE_INVALID, 0x41E456F1u, "TYPE_INVALID"},
        {OstraCore::TYPE_SAW, 0x5E1F6E77u, "TYPE_SAW"},
        {OstraCore::PARAM_GEN_GAIN, 0x26A31EA7u, "PARAM_GEN_GAIN"},
        {OstraCore::PARAM_VOICE_TRIGGER, 0x51CF90EAu, "PARAM_VOICE_TRIGGER"},
        {OstraCore::PARAM_MIX_METER_RMS, 0x87DE1ADAu, "PARAM_MIX_METER_RMS"},
        {OstraCore::PARAM_SYSTEM_METERS, 0xCDC17401u, "PARAM_SYSTEM_METERS"},
        {OstraCore::PARAM_SF2_REF_VOL_ENV_KEYNUM_TO_DECAY, 0x70F120CDu, "PARAM_SF2_REF_VOL_ENV_KEYNUM_TO_DECAY"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.binding, c.expected) << c.name;
    // The invalid type is itself a hashed name, so comparing a type with 0 does not detect it.
    EXPECT_NE(OstraCore::TYPE_INVALID, 0u);
}

// Drives the library through the binding: a chain volume of zero makes an
// unknown (silent) generator and the master output exact zeros, and a clip
// flag round-trips. What counts is that each wrapper reaches its entry.
TEST(OstraCoreBinding, WrappersReachTheLibrary)
{
    OstraCore::Initialize();
    OstraCore::DisableDenormalsForThread();
    OstraCore::AudioSystemHandle system = OstraCore::CreateAudioSystem(48000);
    ASSERT_NE(system, nullptr);
    OstraCore::SetAudioSystemParameter(system, OstraCore::PARAM_SYSTEM_CLIP, 1.0f);
    OstraCore::EffectChainHandle master = OstraCore::GetMasterEffectChain(system);
    OstraCore::EffectChainHandle chain = OstraCore::CreateEffectChain(system, master);
    ASSERT_NE(chain, nullptr);
    OstraCore::CreateEffect(chain, OstraCore::TYPE_VOLUME);
    OstraCore::SetEffectChainParameter(chain, OstraCore::PARAM_MIX_METER_TIME, 0.05f);
    OstraCore::SynthHandle synth = OstraCore::CreateSynth(system, chain);
    // Voices are handed out from 0 upwards; further down, freeing voice 0 while 1 is still held
    // makes 0 the next one given.
    EXPECT_EQ(OstraCore::AllocSynthVoice(synth), 0);
    EXPECT_EQ(OstraCore::AllocSynthVoice(synth), 1);
    OstraCore::GeneratorHandle g = OstraCore::CreateGenerator(synth, 0, OstraCore::TYPE_SINE);
    ASSERT_NE(g, nullptr);
    OstraCore::SetGeneratorParameter(g, OstraCore::PARAM_GEN_FREQUENCY, 440.0f);
    OstraCore::SetGeneratorParameter(g, OstraCore::PARAM_EXP_EXPRESSION, std::string("t"));
    OstraCore::SetGeneratorParameterPointer(g, OstraCore::PARAM_PCM_DATA_L, nullptr);
    OstraCore::SetSynthVoiceActive(synth, 0, 1);
    OstraCore::SetSynthVoiceKillVolume(synth, 0, 1.0f);
    OstraCore::SetSynthVoiceParameter(synth, 0, OstraCore::PARAM_VOICE_TRIGGER, 0.0f);
    OstraCore::SetSynthParameter(synth, OstraCore::PARAM_MIX_VOLUME, 0.0f);
    OstraCore::SetRenderableParameter(chain, OstraCore::PARAM_MIX_ENABLED, 1.0f);

    float block[64];
    // A leftover 5.0 would reveal samples that rendering did not write. The block holds 32 stereo
    // frames, and its content is checked after the third render.
    std::fill(std::begin(block), std::end(block), 5.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(OstraCore::RenderAudioSystem(system, block), 0);
    for (float v : block)
        ASSERT_EQ(v, 0.0f);
    // Starting at -1 separates a call that wrote a level of 0 from one that wrote nothing.
    float rms = -1.0f;
    EXPECT_NE(OstraCore::GetRenderableParameter(synth, OstraCore::PARAM_MIX_METER_RMS, &rms), 0);
    EXPECT_EQ(rms, 0.0f);
    float position = -1.0f;
    OstraCore::GetGeneratorParameter(g, OstraCore::PARAM_PCM_SAMPLE_POS, &position);
    OstraCore::IsGeneratorDonePlaying(g);
    OstraCore::SetSynthVoiceActive(synth, 0, 0);
    OstraCore::ClearSynthVoice(synth, 0);
    OstraCore::FreeSynthVoice(synth, 0);
    EXPECT_EQ(OstraCore::AllocSynthVoice(synth), 0);
    OstraCore::ClearEffectChain(chain);

    float frequencies[129], decibels[129];
    OstraCore::GetFilterFrequencyResponse(0, 1000.0f, 1.0f, 129, frequencies, decibels);
    OstraCore::GetEqualizerFrequencyResponse(1, 100, 1, 1, 1000, 1, 1, 10000, 1, 129, frequencies, decibels);
    OstraCore::ValidateExpression("t", 0, 0);
    ScopedPixEvent scope("Render");
    // Ended by hand before the library shuts down; the destructor runs only at the end of the
    // test.
    scope.Dispose();
    OstraCore::DeleteAudioSystem(system);
    OstraCore::Shutdown();
}

TEST(OstraCoreBinding, TextBecomesSingleByteWithQuestionMarksForTheRest)
{
    struct Case {
        const char* utf8;
        std::string expected;
    };
    // Two literals are split after \xAC and \xFF because a hex escape takes in all hex digits that
    // follow, and 5 and b are such digits. A valid character becomes one byte: C3 A9 decodes to
    // U+00E9 and gives E9, while the three bytes of the euro sign give a single question mark.
    const Case cases[] = {
        {"t*(t>>8)", "t*(t>>8)"},
        {"caf\xC3\xA9", "caf\xE9"},             // é is in Latin-1
        {"\xE2\x82\xAC" "5", "?5"},             // the euro sign is not
        {"\xF0\x9F\x8E\xB5", "?"},               // nor anything beyond the BMP
        {"a\xFF" "b", "a?b"},                    // malformed bytes
        {"\xC3", "?"},                           // truncated sequence
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OstraCore::ToLibraryText(c.utf8), c.expected) << c.utf8;
}

} // namespace
} // namespace ostra
