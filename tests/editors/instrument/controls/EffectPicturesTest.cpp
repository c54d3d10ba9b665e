// The pictures of the five effects drawn headless: their geometry against
// the settings and the library's responses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "editors/instrument/controls/BitCrusherControl.h"
#include "editors/instrument/controls/DelayBars.h"
#include "editors/instrument/controls/DelayControl.h"
#include "editors/instrument/controls/EqualizerControl.h"
#include "editors/instrument/controls/FilterControl.h"
#include "editors/instrument/controls/FreeverbControl.h"
#include "editors/instrument/controls/RoomPicture.h"
#include "generators/effects/BitCrusherEffect.h"
#include "generators/effects/DelayEffect.h"
#include "generators/effects/EqualizerEffect.h"
#include "generators/effects/FilterEffect.h"
#include "generators/effects/FreeverbEffect.h"
#include "model/instruments/EffectType.h"
#include "ostracore/binding/OstraCore.h"
#include "support/InputHelpers.h"
#include "tests/editors/instrument/controls/CustomControlFixture.h"

namespace ostra::testing {
namespace {

// At this size the arithmetic stays simple: 640 pixels over 128 curve steps are 5 pixels a step,
// and 104 pixels over 80 decibels are 1.3 pixels a decibel.
constexpr int kWidth = 640;
constexpr int kHeight = 104;

class EffectPicturesTest : public CustomControlFixture {
protected:
    // Hands the effect back through the argument and the control as the result. Tests change the
    // effect after this call and then draw, so the picture has to follow the effect's current
    // settings.
    EqualizerControl& ShowEqualizer(EqualizerEffect*& effect)
    {
        effect = static_cast<EqualizerEffect*>(AddEffect(EffectType::Equalizer));
        auto& info = Param(*effect, EqualizerEffectParameters::EqualizerControl);
        return Show(std::make_unique<EqualizerControl>(window.Ctx(), effect, info), kWidth, kHeight);
    }
    FilterControl& ShowFilter(FilterEffect*& effect)
    {
        effect = static_cast<FilterEffect*>(AddEffect(EffectType::Filter));
        auto& info = Param(*effect, FilterEffectParameters::FilterControl);
        return Show(std::make_unique<FilterControl>(window.Ctx(), effect, info), kWidth, kHeight);
    }
    std::vector<std::string> LabelTexts() const
    {
        std::vector<std::string> texts = const_cast<EffectPicturesTest*>(this)->G().Texts();
        return texts;
    }
};

TEST_F(EffectPicturesTest, ResponseCurveRowsAreTheLibraryDecibelsOnTheGrid)
{
    EqualizerEffect* eq = nullptr;
    EqualizerControl& control = ShowEqualizer(eq);
    EXPECT_EQ(control.NumSlotsHeight(), 4);
    eq->SetBass(3.0f);
    eq->SetMid(0.25f);
    eq->SetTreble(2.0f);
    Draw();
    std::vector<float> hz(129), db(129);
    // The expected decibels come from the same library call with the same settings, so the test
    // checks the mapping to pixels and not the filter mathematics.
    OstraCore::GetEqualizerFrequencyResponse(3.0f, eq->BassFrequency(), eq->BassQ(), 0.25f, eq->MidFrequency(),
                                             eq->MidQ(), 2.0f, eq->TrebleFrequency(), eq->TrebleQ(), 129, hz.data(),
                                             db.data());
    const auto& curve = control.CurvePoints();
    for (int i = 0; i < 129; i++) {
        EXPECT_FLOAT_EQ(curve[size_t(2 * i)], float(i) / 128.0f * kWidth);
        // Decibels from -60 to 20 span the height from bottom to top: -60 lands on row 104, 0 on
        // 104 - 60 * 1.3 = 26, and 20 on row 0.
        EXPECT_FLOAT_EQ(curve[size_t(2 * i + 1)], kHeight - (db[size_t(i)] + 60.0f) * kHeight / 80.0f) << i;
    }
    EXPECT_NEAR(hz.front(), 20.0f, 0.01f);
    EXPECT_NEAR(hz.back(), 20000.0f, 1.0f);
}

TEST_F(EffectPicturesTest, GridLinesEveryTenDecibelsThickAtZero)
{
    EqualizerEffect* eq = nullptr;
    ShowEqualizer(eq);
    Draw();
    std::set<int> rows;
    // Full width and the faint alpha single out the grid from the curve. The centre of a line is
    // used, so a thicker line still counts as one row.
    for (const DrawnPrimitive& p : G().Of(PrimitiveKind::DrawLine))
        if (p.rect.width > kWidth - 1 && p.color.A() == 0x08)
            rows.insert(int(std::lround(p.rect.y + p.rect.height / 2)));
    std::set<int> expected;
    // Ten decibels are exactly 13 pixels at this height, so the integer division loses nothing and
    // the nine rows run from 104 up to 0.
    for (int d = -60; d <= 20; d += 10)
        expected.insert(kHeight - kHeight * (d + 60) / 80);
    EXPECT_EQ(rows, expected);
}

TEST_F(EffectPicturesTest, FlatEqualizerLiesOnTheZeroDecibelRow)
{
    EqualizerEffect* eq = nullptr;
    EqualizerControl& control = ShowEqualizer(eq);
    Draw();
    // No setting is touched before drawing, so this is the default equalizer, and its row is 104 -
    // 78 = 26 at all 129 points.
    const float zeroRow = kHeight - 60.0f * kHeight / 80.0f;
    for (int i = 0; i < 129; i++)
        EXPECT_FLOAT_EQ(control.CurvePoints()[size_t(2 * i + 1)], zeroRow) << i;
}

TEST_F(EffectPicturesTest, LowpassAtOneKilohertzEndsBelowTheMinusTwentyLine)
{
    FilterEffect* filter = nullptr;
    FilterControl& control = ShowFilter(filter);
    filter->SetFilterMode(FilterType::Lowpass);
    filter->SetFilterFrequency(1000.0f);
    filter->SetFilterQ(1.0f);
    Draw();
    const float minusTwenty = float(FrequencyResponseControl::GridRow(-20, kHeight));
    // Index 2 * 128 + 1 is the row of the last point, at the top of the frequency range. Rows grow
    // downwards, so a greater value means a quieter response.
    EXPECT_GT(control.CurvePoints()[2 * 128 + 1], minusTwenty);
    EXPECT_GT(control.CurvePoints()[2 * 128 + 1], float(kHeight)) << "-120 dB is drawn clipped below the bottom";
    // The first point is far below the cutoff, where a lowpass lets the signal through at about 0
    // dB.
    EXPECT_NEAR(control.CurvePoints()[1], FrequencyResponseControl::DecibelRow(0.0f, kHeight), 0.5f);
}

TEST_F(EffectPicturesTest, PressSwitchesBetweenDecibelAndFrequencyLabels)
{
    EqualizerEffect* eq = nullptr;
    EqualizerControl& control = ShowEqualizer(eq);
    Draw();
    EXPECT_EQ(G().Texts(), (std::vector<std::string>{"-60 dB", "0 dB"}));

    // The control sits at the window's origin, so window coordinates are its own. The click
    // changes the mode, but the recorded texts are those of the last frame until Draw runs again.
    Click(window, Point(100, 50));
    EXPECT_TRUE(control.DisplayFrequencies());
    Draw();
    std::vector<std::string> expected;
    // Every sixteenth point has a label, from 16 to 128, which makes eight. The left edge has
    // none, and the frequency is cut to a whole number, not rounded.
    for (int i = 16; i <= 128; i += 16)
        expected.push_back(" " + std::to_string(int(control.Frequencies()[size_t(i)])) + "Hz");
    EXPECT_EQ(G().Texts(), expected);
    EXPECT_EQ(expected.back(), " 20000Hz");

    Click(window, Point(100, 50));
    Draw();
    EXPECT_EQ(G().Texts(), (std::vector<std::string>{"-60 dB", "0 dB"}));
}

// The y of each point of the crushed sine, as the held sample values.
std::vector<float> Rows(const std::vector<float>& line)
{
    std::vector<float> rows;
    for (size_t i = 1; i < line.size(); i += 2)
        rows.push_back(line[i]);
    return rows;
}

TEST_F(EffectPicturesTest, CrushedSineHoldsAtTheRateAndRoundsToTheLevels)
{
    auto* crusher = static_cast<BitCrusherEffect*>(AddEffect(EffectType::BitCrusher));
    auto& control = Show(std::make_unique<BitCrusherControl>(
                             window.Ctx(), crusher, Param(*crusher, BitCrusherEffectParameters::Control)),
                         kWidth, kHeight);
    struct Case {
        int depth, rate;
        int holdLength; // points between changes of the held value
    };
    // The hold length is 48000 divided by the rate, but at least one point: 12000 gives 4, while
    // 96000 cannot go below 1 and so looks like 48000.
    for (const Case& c : {Case{8, 48000, 1}, Case{8, 96000, 1}, Case{4, 24000, 2}, Case{2, 12000, 4},
                          Case{1, 6000, 8}}) {
        SCOPED_TRACE(std::to_string(c.depth) + " bits at " + std::to_string(c.rate));
        crusher->SetBitDepth(c.depth);
        crusher->SetSampleRate(c.rate);
        Draw();
        const std::vector<float> rows = Rows(control.CachedLine());
        ASSERT_EQ(rows.size(), 480u);
        EXPECT_FLOAT_EQ(rows[0], kHeight * 0.5f) << "nothing is held before the first sample";
        const double levels = std::pow(2.0, c.depth);
        for (int i = 0; i + 1 < 480; i++) {
            // Finds the sample in force at point i + 1. With a hold length of 4, i from 3 to 6
            // gives 3, so points 4 to 7 show sample 3; for i below 3 the result is -1, as no
            // sample has been taken yet.
            const int sampled = (i + 1) / c.holdLength * c.holdLength - 1;
            if (sampled < 0)
                continue;
            const double s = std::sin(double(sampled) / 479.0 * std::numbers::pi * 8.0);
            // Two bits give 4 levels per unit, so a sine of 0.6 becomes 2.4, rounds to 2 and is
            // held as 0.5. The row is then 104 * (0.5 * 0.4 + 0.5) = 72.8.
            const double held = std::nearbyint(levels * s) / levels;
            EXPECT_NEAR(rows[size_t(i + 1)], kHeight * (held * 0.4 + 0.5), 1e-3) << i;
        }
        std::set<float> distinct(rows.begin(), rows.end());
        // Values run from -1 to 1 in steps of 1 / levels. One bit has 2 levels, so -1, -0.5, 0,
        // 0.5 and 1 are possible, which is 2 * 2 + 1 = 5.
        EXPECT_LE(distinct.size(), size_t(2 * levels + 1));
        EXPECT_FLOAT_EQ(control.CachedLine()[2 * 479], float(kWidth));
    }
}

TEST_F(EffectPicturesTest, CrushedSineFollowsAResize)
{
    auto* crusher = static_cast<BitCrusherEffect*>(AddEffect(EffectType::BitCrusher));
    auto& control = Show(std::make_unique<BitCrusherControl>(
                             window.Ctx(), crusher, Param(*crusher, BitCrusherEffectParameters::Control)),
                         kWidth, kHeight);
    Draw();
    // No effect setting changes here, so the size alone has to make the control rebuild its cached
    // line.
    control.Resize(320, 52);
    Draw();
    EXPECT_FLOAT_EQ(control.CachedLine()[2 * 479], 320.0f);
    // The sine reaches 0.4 of the height around the middle, so its lowest row is 0.9 * 52 = 46.8.
    // A line kept from the old height would go down to about 93.6.
    for (size_t i = 1; i < control.CachedLine().size(); i += 2)
        EXPECT_LE(control.CachedLine()[i], 52.0f * 0.9f + 1e-3f);
}

// One filled bar read back from the frame: the echo it belongs to, with 0 for the dry signal,
// whether it is in the lower half, and its opacity.
struct DrawnBar {
    int index;
    bool lower;
    int alpha;
};

TEST_F(EffectPicturesTest, DelayBarsShowDrySignalEchoesAndStereoMode)
{
    auto* delay = static_cast<DelayEffect*>(AddEffect(EffectType::Delay));
    Show(std::make_unique<DelayControl>(window.Ctx(), delay, Param(*delay, DelayEffectParameters::DelayControl)),
         kWidth, kHeight);
    const int e = 2 * window.Ctx().Theme->MarginLarge;
    // The width left after the margins is split into sixteenths, one for each bar position.
    const float spacing = float(kWidth - e) * 0.0625f;
    // Reads the current frame when called, so it has to be called after Draw. The column is turned
    // back into an index, and a bar starting at row 52 or below counts as lower.
    auto bars = [&] {
        std::vector<DrawnBar> found;
        for (const DrawnPrimitive& p : G().Of(PrimitiveKind::FillRectangle)) {
            const int index = int(std::lround((p.rect.x - float(e)) / spacing));
            found.push_back({index, p.rect.y >= kHeight / 2, p.color.A()});
        }
        return found;
    };
    struct Case {
        int32_t mode;
        float mix, feedback;
        size_t pairs; // the faintest echoes round to no length
        // Alphas of the upper and lower bar of echoes 1 and 2.
        int echo1Upper, echo1Lower, echo2Upper, echo2Lower;
    };
    // Without mix just the dry pair is left. Without feedback one echo joins it, and with both at
    // 0.5 there are twelve. The zero alphas stand for echoes that are not drawn, so they are not
    // compared.
    for (const Case& c : {Case{DelayMode::Normal, 0.0f, 0.5f, 1, 0, 0, 0, 0},
                          Case{DelayMode::Normal, 0.5f, 0.0f, 2, 255, 255, 0, 0},
                          Case{DelayMode::Normal, 0.5f, 0.5f, 13, 255, 255, 255, 255},
                          Case{DelayMode::PingPing, 0.5f, 0.5f, 13, 255, 64, 64, 255},
                          Case{DelayMode::Cross, 0.5f, 0.5f, 13, 255, 64, 255, 64}}) {
        SCOPED_TRACE(std::to_string(c.mode) + " mix " + std::to_string(c.mix) + " fb " + std::to_string(c.feedback));
        delay->SetMode(c.mode);
        delay->SetMix(c.mix);
        delay->SetFeedback(c.feedback);
        Draw();
        const std::vector<DrawnBar> drawn = bars();
        // The loop below looks at bars that exist, so this count is what catches a missing one: 13
        // pairs have to be 26 bars.
        EXPECT_EQ(drawn.size(), 2 * c.pairs);
        for (const DrawnBar& b : drawn) {
            if (b.index == 0) {
                // The condition before the question mark is the whole "lower or normal mode" test,
                // so a dry bar is dimmed to 64 just in the upper half of the two other modes.
                EXPECT_EQ(b.alpha, b.lower || c.mode == DelayMode::Normal ? 255 : 64);
            }
            if (b.index == 1) {
                EXPECT_EQ(b.alpha, b.lower ? c.echo1Lower : c.echo1Upper);
            }
            if (b.index == 2) {
                EXPECT_EQ(b.alpha, b.lower ? c.echo2Lower : c.echo2Upper);
            }
        }
    }
    const auto dry = DelayBarRectangle(0, false, 1.0f, kWidth, kHeight, window.Ctx().Theme->MarginLarge);
    ASSERT_TRUE(dry);
    // Both end rows belong to the bar, hence the added 1.
    EXPECT_EQ(dry->y1 - dry->y0 + 1, (kHeight - e) / 2) << "mix 0 leaves a full-height dry bar";
}

TEST_F(EffectPicturesTest, RoomSpansHalfToFourFifthsAndDampZeroIsARectangle)
{
    RoomPicture picture;
    BuildRoomPicture(0.0f, 0.0f, 1.0f, kWidth, kHeight, picture);
    // The smallest room takes half of 640, so 320, and the largest below takes four fifths, so
    // 512.
    EXPECT_EQ(picture.roomWidth, kWidth / 2);
    EXPECT_TRUE(picture.plainRectangle);
    EXPECT_TRUE(picture.outline.empty());
    // The same picture is filled again, so what the first call left in it must not survive: the
    // rectangle flag has to be cleared and the outline filled.
    BuildRoomPicture(1.0f, 0.5f, 1.0f, kWidth, kHeight, picture);
    EXPECT_EQ(picture.roomWidth, int(std::floor(0.8f * kWidth)));
    EXPECT_FALSE(picture.plainRectangle);
    // The outline closes on its start and stays within the room.
    ASSERT_GE(picture.outline.size(), 4u);
    EXPECT_FLOAT_EQ(picture.outline.front(), picture.outline[picture.outline.size() - 2]);
    EXPECT_FLOAT_EQ(picture.outline[1], picture.outline.back());
    for (size_t i = 0; i < picture.outline.size(); i += 2) {
        EXPECT_GE(picture.outline[i], float(picture.left));
        EXPECT_LE(picture.outline[i], float(picture.left + picture.roomWidth));
    }
    // The wave has one x, y pair per column and keeps 5 percent of the height free at both sides:
    // 5.2 rounds up to 6, so 512 - 12 = 500 columns make 1000 numbers.
    EXPECT_EQ(picture.wave.size(), size_t(2 * (picture.roomWidth - 2 * int(std::ceil(kHeight * 0.05)))));
}

TEST_F(EffectPicturesTest, RoomOfAwkwardSizesDrawsNothingBroken)
{
    struct Case {
        int width, height;
        bool room, wave;
    };
    // A room narrower than 2/7 of its height once made a single-point wall;
    // a 1-pixel control has no room height; a tiny width leaves no wave.
    for (const Case& c : {Case{40, 104, true, true}, Case{8, 104, true, false}, Case{640, 1, false, false},
                          Case{640, 2, false, false}, Case{3, 3, false, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // A fresh picture for each size keeps the result of one case from showing up in the next.
        RoomPicture picture;
        BuildRoomPicture(0.5f, 1.0f, 1.0f, c.width, c.height, picture);
        EXPECT_EQ(!picture.outline.empty(), c.room);
        EXPECT_EQ(!picture.wave.empty(), c.wave);
        // A division by a zero width or height would show up here as an infinite or undefined
        // coordinate.
        for (float v : picture.outline)
            EXPECT_TRUE(std::isfinite(v));
        for (float v : picture.wave)
            EXPECT_TRUE(std::isfinite(v));
    }
}

TEST_F(EffectPicturesTest, ReverbControlDrawsTheRoomInTheChannelColour)
{
    auto* reverb = static_cast<FreeverbEffect*>(AddEffect(EffectType::Freeverb));
    Show(std::make_unique<FreeverbControl>(window.Ctx(), reverb, Param(*reverb, FreeverbEffectParameters::Control)),
         kWidth, kHeight);
    // Without damping the room is a plain rectangle, so the frame should hold exactly one drawn
    // rectangle, whose colour can then be compared.
    reverb->SetDamp(0.0f);
    Draw();
    const auto rects = G().Of(PrimitiveKind::DrawRectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].color, reverb->ParameterColor());
}

} // namespace
} // namespace ostra::testing
