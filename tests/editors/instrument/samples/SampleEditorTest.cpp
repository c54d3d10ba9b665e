/*
 * Checks the waveform editor's zoom limits, channel layout, handle picking, trim drags and saved
 * view state. Most positions rest on one relation: at horizontal zoom z, one second of the source
 * spans z viewport widths. Tests that turn samples into pixels therefore fix zoom and scroll
 * first, then compute columns or ruler points. Drags run as window press, move and release, and
 * are judged by the sample's trim values and the undo steps they leave.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/ZoomSnapping.h"
#include "SampleEditorFixture.h"
#include "support/ViewStateBytes.h"

namespace ostra::testing {
namespace {

using Viewport = SampleEditor::Viewport;

TEST_F(SampleEditorTest, ZoomBoundsFollowTheSourceDuration)
{
    // Two seconds fit in three quarters of the width after the best fit.
    EXPECT_FLOAT_EQ(editor->ZoomX(), FloorZoomToFactor(0.375f));
    // 0.75 of a width over 2 s gives 0.375, rounded down to a zoom step. The best fit is thus also
    // the lower bound, and a request far below it lands on the same value.
    EXPECT_FLOAT_EQ(editor->ClampZoomX(0.0001f), FloorZoomToFactor(0.375f));
    // A zoom equal to the rate spreads each sample over a whole viewport width. The upper bound is
    // that value rounded up to a zoom step.
    EXPECT_FLOAT_EQ(editor->ClampZoomX(1e9f), CeilZoomToFactor(44100.0f));
    struct Case {
        float asked, zoomY;
    };
    // Vertical zoom is clamped to 1..4: 0.25 rises to 1, 64 falls to 4, and values inside the
    // range pass unchanged.
    for (const Case& c : {Case{0.25f, 1.0f}, Case{2.0f, 2.0f}, Case{4.0f, 4.0f}, Case{64.0f, 4.0f}}) {
        editor->SetZoomY(c.asked);
        EXPECT_FLOAT_EQ(editor->ZoomY(), c.zoomY) << c.asked;
    }
    editor->SetZoomX(1.0f);
    const int32_t width = View(0).Width();
    // A quarter of the width follows the source as a margin. With a width of 800, that is 1600 +
    // 200 - 1 = 1799.
    EXPECT_EQ(editor->VirtualSizeX(), int32_t(std::floor(2.0 * width + 0.25 * width)) - 1);
}

TEST_F(SampleEditorTest, ALongSourceStopsZoomingBeforeItsWidthOverflows)
{
    // Two minutes at 48 kHz: the rate's zoom step times the width would pass 2^31 pixels.
    Sample* longSample = AddSample("Long", 120.0, 48000, false);
    app->StartEditSample(longSample);
    editor->SetZoomX(1e9f);
    const double width = View(0).Width();
    EXPECT_LT(editor->ZoomX(), CeilZoomToFactor(48000.0f));
    EXPECT_GT(editor->VirtualSizeX(), 0);
    // The margin counts towards the limit too, so the virtual size still fits a signed 32-bit
    // integer at the cap.
    EXPECT_LT(120.0 * editor->ZoomX() * width + 0.25 * width, double(INT32_MAX));
    // The cap is the highest step that fits: the next step would not.
    EXPECT_GT(120.0 * CeilZoomToFactor(editor->ZoomX() * 1.001f) * width, double(INT32_MAX));
}

TEST_F(SampleEditorTest, AnEmptySourceHasUnitZoomAndNoHandles)
{
    Sample* empty = project->CreateSample("Empty");
    ASSERT_EQ(empty->SourceData()->NumSamples(), 0);
    app->StartEditSample(empty);
    // With no duration to fit, both bounds collapse to 1, so requests below and above it give the
    // same zoom.
    EXPECT_FLOAT_EQ(editor->ClampZoomX(0.001f), 1.0f);
    EXPECT_FLOAT_EQ(editor->ClampZoomX(1000.0f), 1.0f);
    EXPECT_EQ(editor->VirtualSizeX(), 0);
    EXPECT_EQ(View(0).GetTrimOrLoopAtPosition(0), Viewport::NoHandle);
    View(0).SetShowLoopStitch(true);
    scene.window.RenderFrame(); // neither waveform nor seam reads outside the data
}

TEST_F(SampleEditorTest, TheLayoutFollowsTheTargetChannelsAtOnce)
{
    // The height below the ruler is what the channels share: one viewport takes it all, two split
    // it.
    const int32_t c = editor->Height() - editor->TimelineSizeY();
    SetTarget(SampleFormat::Pcm7Bit);
    EXPECT_EQ(editor->NumChannels(), 1);
    EXPECT_TRUE(View(0).Visible());
    EXPECT_FALSE(View(1).Visible());
    EXPECT_EQ(View(0).Height(), c);
    scene.window.RenderFrame();
    // A mono target shows the source mixed to mono: (0.8 sin 440 + 0.5 sin 660) / 2.
    const std::vector<float>* mix = View(0).PcmCache().SourcePcmData();
    ASSERT_NE(mix, nullptr);
    // Frame 10 is used because both sines are 0 at frame 0, where a wrong mix would pass
    // unnoticed. Here the channels are about 0.469 and 0.404, so the mix is about 0.437.
    const float expected = (0.8f * float(std::sin(2 * std::numbers::pi * 440 * 10 / 44100.0)) +
                            0.5f * float(std::sin(2 * std::numbers::pi * 660 * 10 / 44100.0))) / 2;
    EXPECT_NEAR((*mix)[10], expected, 1e-5f);

    SetTarget(SampleFormat::PcmFloat);
    EXPECT_EQ(editor->NumChannels(), 2);
    ASSERT_TRUE(View(1).Visible());
    EXPECT_EQ(View(0).Height(), c / 2);
    // The lower viewport takes the odd pixel: 301 splits into 150 and 151, leaving no gap at the
    // bottom.
    EXPECT_EQ(View(1).Height(), c - c / 2);
    EXPECT_EQ(View(1).Top(), View(0).Top() + c / 2);
    EXPECT_EQ(editor->GetScale(1).Height(), View(1).Height());
    scene.window.RenderFrame();
    // With a float target each viewport holds its own channel unmixed, so the gains 0.8 and 0.5
    // tell the two apart.
    EXPECT_NEAR((*View(0).PcmCache().SourcePcmData())[10],
                0.8f * float(std::sin(2 * std::numbers::pi * 440 * 10 / 44100.0)), 1e-5f);
    EXPECT_NEAR((*View(1).PcmCache().SourcePcmData())[10],
                0.5f * float(std::sin(2 * std::numbers::pi * 660 * 10 / 44100.0)), 1e-5f);
}

TEST_F(SampleEditorTest, HandlesArePickedWithinHalfTheRulerWithTiesToTrimEndThenStart)
{
    editor->SetZoomX(1.0f);
    editor->SetScrollX(0);
    const int32_t half = editor->TimelineSizeY() / 2;
    auto column = [&](int32_t index) { return int32_t(std::lround(View(0).WaveformSampleToPixelX(index, true))); };
    EXPECT_EQ(View(0).GetTrimOrLoopAtPosition(column(0)), Viewport::NoHandle); // neither trim nor loop
    // At zoom 1 these samples lie near 0.1, 0.5 and 1.0 of the width, far enough apart that the
    // pick ranges do not overlap in an ordinary window.
    sample->SetTrimStartEnd(4410, 44100);
    sample->SetLoopPoint(22050);
    struct Case {
        int32_t x;
        int32_t handle;
    };
    const Case cases[] = {
        {column(4410), Viewport::TrimStart},
        {column(4410) + half - 1, Viewport::TrimStart},
        {column(4410) + half + 1, Viewport::NoHandle},
        {column(44100) - half, Viewport::TrimEnd},
        {column(22050) - 2, Viewport::LoopHandle},
    };
    for (const Case& c : cases)
        EXPECT_EQ(View(0).GetTrimOrLoopAtPosition(c.x), c.handle) << c.x;

    // Equally near: trim end over trim start, and either over the loop point.
    sample->SetTrimStartEnd(22050, 22050);
    sample->SetLoopPoint(22050);
    EXPECT_EQ(View(0).GetTrimOrLoopAtPosition(column(22050)), Viewport::TrimEnd);
    // The trim end is now far off at 44000, which leaves only the trim start and the loop point to
    // tie.
    sample->SetTrimStartEnd(22040, 44000);
    sample->SetLoopPoint(22040);
    EXPECT_EQ(View(0).GetTrimOrLoopAtPosition(column(22040)), Viewport::TrimStart);
}

TEST_F(SampleEditorTest, ATrimDragIsOneSampleStepReconvertedAtItsEnd)
{
    SetTarget(SampleFormat::Pcm7Bit);
    editor->SetZoomX(1.0f);
    editor->SetScrollX(0);
    editor->Tools()->SetVisible(false);
    sample->SetTrimEnabled(true);
    // Converting up front settles the target before the version and hash are taken, so a later
    // change can only come from the drag. The hash already includes trimming being on, and undo
    // must return to that state.
    sample->ConditionUpdateTargetData();
    const int32_t before = ProjectHash();
    const int32_t targetVersion = sample->TargetVersion();
    const int32_t trimMax = sample->TrimMax();

    Press(scene.window, RulerAt(0));
    MoveTo(scene.window, RulerAt(10000));
    EXPECT_FALSE(project->IsPlayerWriteLockHeld());
    EXPECT_EQ(sample->TargetVersion(), targetVersion); // only the source positions move meanwhile
    MoveTo(scene.window, RulerAt(20000));
    Release(scene.window);
    // A pointer position is only as fine as one pixel. At a width of 800 that is 44100 / 800,
    // about 55 samples, plus one for rounding.
    EXPECT_NEAR(sample->TrimMin(), 20000, 44100.0 / (editor->ZoomX() * View(0).Width()) + 1);
    EXPECT_EQ(sample->TrimMax(), trimMax);
    // The release converts the target again, so the version has moved on and nothing is left
    // dirty.
    EXPECT_NE(sample->TargetVersion(), targetVersion);
    EXPECT_FALSE(sample->TargetDataDirty());
    EXPECT_FALSE(project->IsPlayerWriteLockHeld());
    // Two moves within one press and release still make a single step, and undo and redo must
    // reproduce both states exactly.
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Undo().UndoScope(), TransactionScope::Sample);
    const int32_t after = ProjectHash();
    EXPECT_NE(after, before);
    Undo().Undo();
    EXPECT_EQ(ProjectHash(), before);
    Undo().Redo();
    EXPECT_EQ(ProjectHash(), after);
}

TEST_F(SampleEditorTest, TrimHandlesPushEachOtherAndTheLoopStaysInside)
{
    editor->SetZoomX(1.0f);
    editor->SetScrollX(0);
    editor->Tools()->SetVisible(false);
    sample->SetTrimStartEnd(10000, 30000);
    sample->SetLoopPoint(20000);
    // The start dragged past the end takes the end along.
    Press(scene.window, RulerAt(10000));
    MoveTo(scene.window, RulerAt(40000));
    Release(scene.window);
    EXPECT_EQ(sample->TrimMax(), sample->TrimMin());
    // The loop point at 20000 would now lie before the trim start, so it is pulled to the one
    // position left in the range.
    EXPECT_EQ(sample->LoopPoint(), sample->TrimMin());
    EXPECT_EQ(Steps(), 1);
}

TEST_F(SampleEditorTest, TheViewStateComesBackFromItsRecord)
{
    editor->SetZoomX(4.0f);
    editor->SetZoomY(2.0f);
    editor->SetScrollX(300);
    const std::vector<uint8_t> bytes = SaveViewState(project, *editor, ProjectBufferFlags::None);

    // Opening another sample after saving means the load has to bring back the edited sample as
    // well as its zoom and scroll.
    Sample* other = AddSample("Other", 1.0, 44100, false);
    app->StartEditSample(other);
    LoadViewState(project, *editor, bytes, true, ProjectBufferFlags::None);
    EXPECT_EQ(editor->EditedSample(), sample);
    EXPECT_FLOAT_EQ(editor->ZoomX(), 4.0f);
    EXPECT_FLOAT_EQ(editor->ZoomY(), 2.0f);
    EXPECT_EQ(editor->ScrollX(), 300);
}

} // namespace
} // namespace ostra::testing
