/*
 * Checks the thumbnail and curve caches through the real sequencer window. Render ticks and draws
 * one frame, after which the tests look at the cache entries and the texture uploads. Raising
 * PatternChanged drops what is cached for that pattern, so the next frame draws it again, and
 * StartEditSong empties the bitmap cache.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SequencerFixture.h"
#include "app/OstraStudio.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/ChannelParameters.h"
#include "model/song/PianoRollPattern.h"

namespace ostra::testing {
namespace {

class PatternThumbnailDrawingTest : public SequencerTest {
protected:
    void SetUp() override
    {
        SequencerTest::SetUp();
        leadTrack = lead->Tracks()[0].get();
        verse = leadTrack->PatternInstances()[0].Pattern->AsPianoRoll();
        verse->CreateNote(60, 0, 96);
        verse->CreateNote(67, 192, 96);
        // The first test expects thumbnails for both lengths of the verse, so its instances have
        // to be in view at this zoom and scroll.
        seq->SetZoomX(1.0f / 32.0f);
        seq->SetScrollX(0);
        seq->SetScrollY(0);
    }
    void Render()
    {
        scene.window.TickFrame(0.016f);
        scene.window.RenderFrame();
    }
    // Counts the uploads of the latest frame, not a running total: a second render without changes
    // has to give 0.
    int Uploads()
    {
        const auto& operations = scene.window.Graphics().Operations();
        return int(std::count_if(operations.begin(), operations.end(), [](const RecordedOperation& recorded) {
            return recorded.operation == BackendOperation::UpdateTextureRgba;
        }));
    }

    Track* leadTrack = nullptr;
    PianoRollPattern* verse = nullptr;
};

TEST_F(PatternThumbnailDrawingTest, EachPatternAndLengthIsUploadedOnceUntilThePatternChanges)
{
    Render();
    // The verse is placed for two bars and for one: two thumbnails. The
    // empty patterns get entries without texture.
    const PatternBitmapCache& cache = seq->BitmapCache();
    ASSERT_EQ(cache.Entries().count(verse->Id()), 1u);
    EXPECT_EQ(cache.Entries().at(verse->Id()).size(), 2u);
    EXPECT_EQ(Uploads(), 2);
    EXPECT_EQ(cache.PatternCacheSizeY(), seq->TrackSizeY() - 1);
    ASSERT_EQ(cache.CacheTextures().size(), 1u);
    EXPECT_EQ(cache.CacheTextures()[0].bmp->Size(), Point(512, 512));

    Render();
    EXPECT_EQ(Uploads(), 0);

    // Another pattern changing leaves the verse alone; the verse changing
    // draws it again.
    app->PatternChanged.Raise(bass->Tracks()[0]->PatternInstances()[0].Pattern);
    Render();
    EXPECT_EQ(Uploads(), 0);
    // The change drops both lengths of the verse, hence two uploads in the next frame.
    app->PatternChanged.Raise(verse);
    Render();
    EXPECT_EQ(Uploads(), 2);

    seq->StartEditSong(song);
    EXPECT_TRUE(seq->BitmapCache().Entries().empty());
}

TEST_F(PatternThumbnailDrawingTest, AutomationInstancesGetTheirCurveUntilTheirPatternChanges)
{
    AutomationTrack* automation =
        lead->CreateAutomationTrack(*lead, *lead->Parameters().Find(ChannelParameters::Volume));
    ASSERT_NE(automation, nullptr);
    AutomationPattern* ramp = automation->CreateAutomationPattern();
    ramp->AddVertex(0, 0.0f);
    ramp->AddVertex(192, 2.0f);
    automation->CreatePatternInstance(ramp, 0, 1);
    // The track was added straight to the song, so the sequencer is started on it again to take up
    // the new row before rendering.
    seq->StartEditSong(song);
    Render();
    const PatternGeometryCache& curves = seq->GeometryCache();
    ASSERT_EQ(curves.Entries().count(ramp->Id()), 1u);
    const std::vector<float>& geometry = curves.Entries().at(ramp->Id()).front().geometry;
    const float h = float(seq->TrackSizeY() - 1);
    // Value 0 lies on the bottom line at y = h and 2, the volume's maximum, at y = 0; the last
    // value runs on to the end of the bar at 384. The entry is compared before PatternChanged
    // drops it.
    EXPECT_EQ(geometry, (std::vector<float>{0, h, 192, 0, 384, 0}));

    app->PatternChanged.Raise(ramp);
    EXPECT_EQ(curves.Entries().count(ramp->Id()), 0u);
    EXPECT_EQ(seq->BitmapCache().Entries().count(verse->Id()), 1u);
}

} // namespace
} // namespace ostra::testing
