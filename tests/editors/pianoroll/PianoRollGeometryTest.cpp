/*
 * Pins down the arithmetic between ticks, note values and pixels in the note editor. The tests set
 * zoom, scroll, snapping or notes on the fixture's roll and compare its answers with numbers
 * worked out by hand. At zoom 1 a tick is one pixel wide and a row 12 pixels high, with value 119
 * at the top and 12 at the bottom. Hit testing builds on the same conversions to turn a point into
 * an operation and a note location.
 */
#include <gtest/gtest.h>

#include "model/song/TimeSignature.h"
#include "PianoRollFixture.h"

namespace ostra::testing {
namespace {

TEST_F(PianoRollTest, ZoomLimitsRowHeightAndTheTickUnderThePointerStays)
{
    EXPECT_EQ(roll->NoteSizeY(), 12);
    EXPECT_EQ(roll->VirtualSizeY(), 108 * 12);
    EXPECT_EQ(roll->PianoSizeX(), 64);
    EXPECT_EQ(roll->TimelineSizeY(), 36);
    EXPECT_EQ(Grid().Left(), 64);
    EXPECT_EQ(Grid().Top(), 36);
    struct Case {
        float asked, x, y;
    };
    // The horizontal zoom is held to 0.25 to 8 and the vertical to 0.5 to 4, so the rows come out
    // 48, 6 and 24 pixels high.
    const Case cases[] = {{100.0f, 8.0f, 4.0f}, {0.01f, 0.25f, 0.5f}, {2.0f, 2.0f, 2.0f}};
    for (const Case& c : cases) {
        roll->SetZoomX(c.asked);
        roll->SetZoomY(c.asked);
        EXPECT_FLOAT_EQ(roll->ZoomX(), c.x) << c.asked;
        EXPECT_FLOAT_EQ(roll->ZoomY(), c.y) << c.asked;
        EXPECT_EQ(roll->NoteSizeY(), std::max(int32_t(std::nearbyint(c.y * 12.0f)), 1)) << c.asked;
    }
    roll->SetZoomX(1.0f);
    roll->SetScrollX(100);
    // With a scroll of 100, pixel 300 shows tick 400. At zoom 2 that tick lies at 800, so the
    // scroll has to become 500 to keep it under the pointer.
    const int32_t before = Grid().PixelXToTick(300, true, false, SnapMode::Off);
    roll->ZoomXAtLocation(300, 2.0f);
    EXPECT_FLOAT_EQ(roll->ZoomX(), 2.0f);
    EXPECT_NEAR(Grid().PixelXToTick(300, true, false, SnapMode::Off), before, 1);
    // At the limit the factor does nothing.
    roll->SetZoomX(8.0f);
    // If the scroll followed the factor asked for and not the zoom reached, the view would drift
    // here while the zoom stayed at 8.
    const int32_t scroll = roll->ScrollX();
    roll->ZoomXAtLocation(300, 2.0f);
    EXPECT_EQ(roll->ScrollX(), scroll);
}

TEST_F(PianoRollTest, SnapStepsFollowTheBarsDenominator)
{
    struct Case {
        int32_t preset, numerator, denominator, step;
    };
    // A beat is 96 ticks over 4, 48 over 8 and 24 over 16. Preset 4 gives a quarter of it (24, 12,
    // 6), preset 0 an eighth (24 / 8 = 3), preset 7 a whole beat and preset 8 the bar (3 * 96 =
    // 288).
    const Case cases[] = {{4, 4, 4, 24}, {4, 6, 8, 12}, {4, 7, 16, 6}, {0, 7, 16, 3}, {8, 3, 4, 288}, {7, 4, 4, 96}};
    for (const Case& c : cases) {
        song->SetDefaultTimeSignature(TimeSignature(uint8_t(c.numerator), uint8_t(c.denominator)));
        roll->SetSnapPresetIndex(c.preset);
        EXPECT_EQ(roll->GetSnapSizeAtTick(0), c.step) << c.preset << " " << c.numerator << "/" << c.denominator;
    }
    song->SetDefaultTimeSignature(TimeSignature(4, 4));
    roll->SetSnapPresetIndex(4);
    struct SnapCase {
        int32_t tick;
        SnapMode mode;
        int32_t snapped;
    };
    // Ties go to the upper line.
    const SnapCase snaps[] = {{12, SnapMode::Auto, 24},
                              {11, SnapMode::Auto, 0},
                              {13, SnapMode::Down, 0},
                              {1, SnapMode::Up, 24},
                              {24, SnapMode::Up, 24}};
    for (const SnapCase& s : snaps)
        EXPECT_EQ(roll->SnapTick(s.tick, s.mode), s.snapped) << s.tick;
    // With snapping off the step is one tick, so a tick comes back unchanged.
    roll->SetSnapTickEnabled(false);
    EXPECT_EQ(roll->SnapTick(13, SnapMode::Auto), 13);
    EXPECT_EQ(roll->GetSnapSizeAtTick(0), 1);
}

TEST_F(PianoRollTest, CoordinatesOfTicksAndRows)
{
    roll->SetScrollX(0);
    roll->SetScrollY(0);
    EXPECT_EQ(Grid().TickToPixelX(96, false), 96.0f);
    EXPECT_EQ(Grid().PixelXToTick(50, true, false, SnapMode::Off), 50);
    // The third argument clamps to the song, whose last tick is one less than its length.
    EXPECT_EQ(Grid().PixelXToTick(5000, true, true, SnapMode::Off), song->LengthInTicks() - 1);
    EXPECT_EQ(Grid().PixelXToTick(-20, true, true, SnapMode::Off), 0);
    // Without centring, the result is the lower edge of the row, so the lowest value gives the
    // full height of 108 rows.
    EXPECT_EQ(Grid().NoteValueToPixelY(12, false, false), float(108 * 12));
    EXPECT_EQ(Grid().PixelYToNoteValue(108 * 12 - 1, false, true), 12);
    EXPECT_EQ(Grid().PixelYToNoteValue(0, false, true), 119);
    EXPECT_EQ(Grid().PixelYToNoteValue(-30, false, true), 119);
    // Unclamped values go on above the top row, rounding away from it: -30 is two and a half rows
    // up, which counts as three, 119 + 3.
    EXPECT_EQ(Grid().PixelYToNoteValue(-30, false, false), 122);
}

TEST_F(PianoRollTest, OpeningCentresTheFirstNoteOrA4)
{
    PianoRollPattern* pattern = AddInstance(1, 1);
    pattern->CreateNote(80, 10, 96);
    app->StartEditPianoRollTrack(track, 1, 0);
    EXPECT_EQ(roll->ScrollX(), int32_t(Grid().TickToPixelX(384, false)));
    const int32_t middle = Grid().Height() / 2;
    EXPECT_EQ(roll->ScrollY(), int32_t(Grid().NoteValueToPixelY(80, false, true)) - middle);
    // Bar 2 has no instance and so no first note, which leaves A4 (69) to be centred.
    app->StartEditPianoRollTrack(track, 2, 0);
    EXPECT_EQ(roll->ScrollY(), int32_t(Grid().NoteValueToPixelY(69, false, true)) - middle);
}

TEST(PianoRollHitZones, ResizeZonesGrowWithTheNotesWidth)
{
    struct Case {
        float width;
        int32_t margin;
    };
    // The margin is 4 up to a width of 20 and 10 from 40 on, growing evenly between: at 30 it is 4
    // + 10 * 6 / 20 = 7.
    const Case cases[] = {{6, 4}, {20, 4}, {30, 7}, {40, 10}, {400, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(PianoRoll::Viewport::ResizeMarginForWidth(c.width), c.margin) << c.width;
}

TEST_F(PianoRollTest, HitTestEndZoneFirstThenStartThenBody)
{
    roll->SetScrollX(0);
    PianoRollPattern* pattern = AddInstance(0, 2);
    pattern->CreateNote(60, 0, 6);   // 6 px wide: both zones overlap
    pattern->CreateNote(62, 96, 96); // 96 px: 10 px zones
    PatternNoteIndex location;
    auto opAt = [&](int32_t x, int32_t value) {
        const Point p(x, int32_t(Grid().NoteValueToPixelY(value, true, true)));
        return Grid().GetCaptureOperationForPosition(p, location);
    };
    EXPECT_EQ(opAt(1, 60), &Grid().ResizeNoteStartOperation());
    // With margins of 4 on a 6-pixel note, x = 3 is in both zones and the end wins; x = 1 is only
    // in the start zone.
    EXPECT_EQ(opAt(3, 60), &Grid().ResizeNoteOperation());
    EXPECT_EQ(opAt(96 + 5, 62), &Grid().ResizeNoteStartOperation());
    EXPECT_EQ(opAt(96 + 50, 62), &Grid().MoveNoteOperation());
    EXPECT_EQ(opAt(192 - 5, 62), &Grid().ResizeNoteOperation());
    EXPECT_EQ(opAt(96 + 50, 61), nullptr);
    // The variable is reused by all the calls, so a miss must not leave the location of an earlier
    // hit in it.
    EXPECT_EQ(location, PatternNoteIndex::Invalid);
}

} // namespace
} // namespace ostra::testing
