/*
 * Checks editor drawing by reading back the primitives and texts that the fake window's graphics
 * record, and checks the cache of decoded sample data. An EditingContextLabel is first built from
 * a chain of edited objects, which fills its Names and Colors, and is then handed to EditorUtils
 * to draw. Recorded output accumulates, so tests clear it before they look at a second drawing.
 * The cache tests rely on ConditionalUpdate comparing the sample and its version with what it
 * already holds.
 */
#include <gtest/gtest.h>

#include "controls/Container.h"
#include "editors/frame/EditingContextLabel.h"
#include "editors/frame/EditorUtils.h"
#include "editors/frame/SamplePcmDataCache.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/samples/Sample.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/song/ChannelParameters.h"
#include "model/song/ChannelType.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "render/Theme.h"
#include "support/FakeWindow.h"

namespace ostra {
namespace {

using testing::FakeWindow;

// Gives each test a fresh project with an eight-bar song, one coloured channel and a graphics
// frame already begun, so tests can draw at once.
class FrameDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        song.SetLengthInBars(8);
        lead = song.CreateChannel(ChannelType::Instrument, "Lead");
        lead->SetColor(Color(200, 40, 40));
        window.Graphics().BeginFrame(1000, 800);
    }

    FakeWindow window;
    Project project{true};
    // A reference into project, so project has to be declared, and thereby constructed, before it.
    Song& song = *project.Songs()[0];
    Channel* lead = nullptr;
};

TEST_F(FrameDrawingTest, LabelNamesTheChainInColoursAndDrawsNothingWhenEmpty)
{
    Track& track = *lead->Tracks().front();
    EditingContextLabel label("Editing", false);
    // The casts fix the type each entry is made from, and with it the kind of object that Build
    // sees.
    const EditedObject chain[] = {static_cast<const Song*>(&song), static_cast<const Channel*>(lead),
                                  static_cast<const Track*>(&track)};
    label.Build(chain);
    ASSERT_EQ(label.Names.size(), 3u);
    EXPECT_EQ(label.Names[0], song.Name());
    EXPECT_EQ(label.Names[1], "Lead");
    EXPECT_EQ(label.Names[2], track.LocalizedName());
    EXPECT_EQ(label.Colors[1], lead->GetColor());
    EXPECT_EQ(label.Colors[2], lead->GetColor()); // a track takes its channel's colour

    Container editor(window.Ctx());
    editor.Resize(400, 300);
    EditorUtils::RenderEditingContextLabel(editor, label);
    // The pieces are compared in drawing order: the title, an opening bracket, the names with an
    // arrow between neighbours, then the closing bracket. Three names therefore need two arrows.
    const std::vector<std::string> expected = {"Editing", " (", song.Name(), EditorUtils::ArrowText, "Lead",
                                               EditorUtils::ArrowText, track.LocalizedName(), ")"};
    EXPECT_EQ(window.Graphics().Texts(), expected);
    // Not the focus editor: everything at half opacity.
    for (const auto& p : window.Graphics().Of(PrimitiveKind::DrawText))
        EXPECT_EQ(p.color.A(), 128) << p.text;
    // The bytes are U+2192 in UTF-8, with a space on either side.
    EXPECT_EQ(std::string(EditorUtils::ArrowText), " \xE2\x86\x92 ");

    window.Graphics().Clear();
    label.Clear();
    int32_t alpha = 0;
    // A cleared label draws nothing, not even its title or brackets, yet the call still returns a
    // position for whatever is placed after it.
    const Point below = EditorUtils::RenderEditingContextLabel(editor, label, alpha);
    EXPECT_TRUE(window.Graphics().primitives.empty());
    EXPECT_EQ(below, Point(20, 20));
}

TEST_F(FrameDrawingTest, AnAutomationTrackOfAMissingParameterHasNoName)
{
    AutomationTrack* automation = lead->CreateAutomationTrack(
        *lead, *lead->Parameters().Find(ChannelParameters::Volume));
    ASSERT_NE(automation, nullptr);
    EditingContextLabel label;
    // Passed as a plain Track, yet the label must show the name of the automated parameter.
    const EditedObject present[] = {static_cast<const Track*>(automation)};
    label.Build(present);
    ASSERT_NE(automation->Parameter(), nullptr);
    EXPECT_EQ(label.Names[0], automation->Parameter()->LocalizedName());

    // This parameter id matches nothing in the project, so no name can be found for it.
    AutomationTrack orphan(lead, 999, ControllerParamId{123456, 42});
    const EditedObject missing[] = {static_cast<const Track*>(&orphan)};
    // Building again replaces the earlier names, hence a size of 1. The nameless track still gets
    // an entry, which keeps Names in step with the chain.
    label.Build(missing);
    ASSERT_EQ(label.Names.size(), 1u);
    EXPECT_EQ(label.Names[0], "");
}

TEST_F(FrameDrawingTest, PlayHeadStaysInsideTheWidth)
{
    CommandList& c = window.Graphics().ForegroundCommandList();
    const TextureAtlasRef none;
    // The width is 100, so valid columns run from 0 to 99: -1 and 100 are the first ones outside
    // on either side, and 99 is the last that draws.
    for (int32_t x : {-1, 100, 99}) {
        window.Graphics().Clear();
        EditorUtils::RenderPlayHead(c, Theme::WhiteColor, Theme::DarkGreyColor1, none, x, 100, 50, false);
        EXPECT_EQ(window.Graphics().Of(PrimitiveKind::DrawLine).size(), x == 99 ? 1u : 0u) << x;
    }
}

TEST_F(FrameDrawingTest, RulerLabelsBeatsOnlyWhenTheyFit)
{
    Track& track = *lead->Tracks().front();
    track.CreatePatternInstance(track.CreatePattern(), 1, 2);
    // 384 ticks a bar: at 0.1 px a tick a beat is 9.6 px, under "88.88" (35 px).
    auto narrow = [](int32_t ticks, bool) { return float(ticks) * 0.1f; };
    EditorUtils::RenderTimelineBackgroundAndPatterns(window.Ctx(), track, 0, 3, 200, 40, narrow);
    std::vector<std::string> texts = window.Graphics().Texts();
    // The count compares whole strings, so "1" is not found inside "1.1".
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1.1"), 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "000"), 1);

    window.Graphics().Clear();
    // At one pixel a tick a beat is 96 pixels, well over the 35 a label needs, so all four beats
    // of the first bar are named.
    auto wide = [](int32_t ticks, bool) { return float(ticks); };
    EditorUtils::RenderTimelineBackgroundAndPatterns(window.Ctx(), track, 0, 0, 400, 40, wide);
    texts = window.Graphics().Texts();
    for (const char* beat : {"1.1", "1.2", "1.3", "1.4"})
        EXPECT_EQ(std::count(texts.begin(), texts.end(), beat), 1) << beat;
}

TEST(SamplePcmDataCacheTest, KeepsDecodedDataUntilTheSampleOrItsVersionChanges)
{
    Project project(true);
    Sample* a = project.CreateSample("A");
    Sample* b = project.CreateSample("B");
    std::vector<float> pcm(64);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = float(i) / 64.0f;
    a->SourceData()->SetFromPcmData(pcm, nullptr, 0.0f, -1);
    // The cache learns of new data from the version, so it must be raised after the data is set.
    a->IncrementSourceVersion();
    SamplePcmDataCache cache;
    cache.ConditionalUpdate(*a, 0);
    ASSERT_NE(cache.SourcePcmData(), nullptr);
    const std::vector<float>* first = cache.SourcePcmData();
    EXPECT_EQ(first->size(), pcm.size());
    // An unchanged sample and version must leave the same buffer in place, which the equal pointer
    // shows.
    cache.ConditionalUpdate(*a, 0);
    EXPECT_EQ(cache.SourcePcmData(), first);

    pcm.resize(32);
    a->SourceData()->SetFromPcmData(pcm, nullptr, 0.0f, -1);
    a->IncrementSourceVersion();
    cache.ConditionalUpdate(*a, 0);
    EXPECT_EQ(cache.SourcePcmData()->size(), 32u);

    // B has never been given data. The cache must let go of A's samples, and either a null pointer
    // or an empty vector counts as holding none.
    cache.ConditionalUpdate(*b, 0);
    EXPECT_EQ(cache.CachedSampleId(), b->Id());
    EXPECT_TRUE(cache.SourcePcmData() == nullptr || cache.SourcePcmData()->empty());
}

} // namespace
} // namespace ostra

namespace ostra {
namespace {

TEST(EditingContextLabelKindsTest, InstrumentsGeneratorsAndSamplesNameThemselvesInTheirColours)
{
    Project project(true);
    Instrument* instrument = project.CreateInstrument("Keys");
    Generator* generator = instrument->CreateGenerator(GeneratorType::Square);
    ASSERT_NE(generator, nullptr);
    Sample* sample = project.CreateSample("Kick");
    EditingContextLabel label;
    // The chain ends in a null song: it must still produce an entry, with an empty name and the
    // default colour, so that indices keep matching the chain.
    const EditedObject chain[] = {static_cast<const Instrument*>(instrument), static_cast<const Generator*>(generator),
                                  static_cast<const Sample*>(sample), static_cast<const Song*>(nullptr)};
    label.Build(chain);
    ASSERT_EQ(label.Names.size(), 4u);
    EXPECT_EQ(label.Names[0], "Keys");
    EXPECT_EQ(label.Colors[0], instrument->GetColor());
    // A generator is shown by the localized name of its type.
    EXPECT_EQ(label.Names[1], generator->LocalizedTypeName().Value());
    EXPECT_EQ(label.Colors[1], instrument->GetColor()); // a generator takes its instrument's colour
    EXPECT_EQ(label.Names[2], "Kick");
    EXPECT_EQ(label.Colors[2], sample->GetColor());
    EXPECT_EQ(label.Names[3], ""); // nothing names nothing
    EXPECT_EQ(label.Colors[3], Color());
}

} // namespace
} // namespace ostra
