// The Yamaha operator envelope: the shape from the registers, and the grid of
// the operator's parameter controls beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/parameters/ParameterControlBase.h"
#include "editors/instrument/controls/YMEnvelopeShape.h"
#include "editors/instrument/controls/YMFMEnvelopeControl.h"
#include "generators/ym/YMFMGenerator.h"
#include "generators/ym/YMFMGeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "tests/editors/instrument/controls/CustomControlFixture.h"

namespace ostra::testing {
namespace {

// A canvas of 400 by 100 makes each of the four stages at most 100 pixels wide. Full level is 90
// pixels high, so the peak lies at y = 10 and silence at y = 100.
constexpr int W = 400;
constexpr int H = 100;
// The chip with four-bit release and five-bit attack, decay and sustain rates.
constexpr YMEnvelopeMaxima kOpn{31, 31, 31, 15, 127};

TEST(YMEnvelopeShape, RegistersShapeTheOutline)
{
    struct Case {
        std::string name;
        // In order: attack, decay, sustain rate, sustain level, release and level. The maxima
        // leave out the sustain level.
        YMEnvelopeRegisters r;
        YMEnvelopeMaxima max;
        // The start, the peak, and the ends of decay, sustain and release. For {31, 15, 31, 7, 0,
        // 0}, decay takes 100 * (1 - 15/31) = 51.6, cut to 51. The sustain level leaves 90 * (1 -
        // 7/15) = 48, so y = 52; the sustain stage halves that to 24, so y = 76. Release rate 0
        // then runs on to x = 400.
        std::array<YMEnvelopePoint, 5> expected;
    };
    // Peak 90 px; quarter 100 px at full level.
    const std::vector<Case> cases{
        {"instant attack, no decay, held, instant release", {31, 0, 0, 0, 15, 0}, kOpn,
         {{{0, 100}, {0, 10}, {100, 10}, {200, 10}, {200, 100}}}},
        {"release rate 0 runs to the right edge at the last level", {31, 15, 31, 7, 0, 0}, kOpn,
         {{{0, 100}, {0, 10}, {51, 52}, {51, 76}, {400, 76}}}},
        {"decay rate 0 holds the peak", {0, 0, 0, 15, 8, 0}, kOpn,
         {{{0, 100}, {100, 10}, {200, 10}, {300, 10}, {346, 100}}}},
        {"level at its maximum lies flat on the bottom", {0, 0, 0, 0, 0, 127}, kOpn,
         {{{0, 100}, {0, 100}, {0, 100}, {0, 100}, {400, 100}}}},
        {"an on/off sustain holds the sustain level when on", {15, 15, 1, 8, 15, 0}, {15, 15, 1, 15, 63},
         {{{0, 100}, {0, 10}, {0, 58}, {100, 58}, {100, 100}}}},
        {"an on/off sustain falls to half when off", {15, 15, 0, 8, 15, 0}, {15, 15, 1, 15, 63},
         {{{0, 100}, {0, 10}, {0, 58}, {100, 79}, {100, 100}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A plain calculation from registers and size, so this test needs neither a window nor a
        // chip.
        const auto shape = YMEnvelopeShape(c.r, c.max, W, H);
        for (size_t i = 0; i < shape.size(); i++) {
            EXPECT_EQ(shape[i].x, c.expected[i].x) << "point " << i;
            EXPECT_EQ(shape[i].y, c.expected[i].y) << "point " << i;
        }
    }
}

class YMFMEnvelopeControlTest : public CustomControlFixture {};

TEST_F(YMFMEnvelopeControlTest, GridHoldsTheOperatorsEnvelopeControlsBesideTheView)
{
    auto* ym = dynamic_cast<YMFMGenerator*>(AddGenerator(GeneratorType::YM2612FM));
    ASSERT_NE(ym, nullptr);
    // Operator indices start at 0, so this is the second operator, and the six parameters below
    // must carry the same index.
    const ParameterInfo& info = Param(*ym, YMFMGeneratorParameters::EnvelopeControl[1]);
    auto& control = Show(std::make_unique<YMFMEnvelopeControl>(window.Ctx(), ym, info), 600, 77);
    EXPECT_EQ(control.NumSlotsHeight(), 3);
    const std::vector<Control*> subs = control.SubControls();
    // Has to stop the test on a mismatch, since the loop uses the same index on the list of six
    // expected parameters.
    ASSERT_EQ(subs.size(), 6u);
    const HashName expected[] = {YMFMGeneratorParameters::AttackRate[1],   YMFMGeneratorParameters::DecayRate[1],
                                 YMFMGeneratorParameters::SustainRate[1],  YMFMGeneratorParameters::SustainLevel[1],
                                 YMFMGeneratorParameters::ReleaseRate[1],  YMFMGeneratorParameters::Level[1]};
    for (size_t i = 0; i < subs.size(); i++) {
        // Each control carries its parameter as user data, which is how the test tells which one
        // stands in which place.
        const auto* param = static_cast<const ParameterInfo*>(subs[i]->UserData());
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->Id(), int32_t(expected[i])) << i;
        EXPECT_GE(subs[i]->Left(), control.EnvelopeView()->Right()) << "right of the view";
    }
    EXPECT_EQ(control.EnvelopeView()->Left(), 0);
    EXPECT_EQ(control.EnvelopeView()->Height(), 77);
    EXPECT_EQ(control.Maxima().releaseRate, 15.0f);

    // Release rate 0 carries the outline to the view's right edge, so the drawing uses the full
    // width when the clip is checked.
    ym->SetOpReleaseRate(1, 0);
    Draw();
    const Rectangle view = control.EnvelopeView()->WindowRectangle();
    // One pushed clip with the view's x and width is enough; its y and height are not compared.
    EXPECT_TRUE(std::any_of(G().clips.begin(), G().clips.end(), [&](const ClipEvent& c) {
        return c.push && c.rect.x == float(view.x) && c.rect.width == float(view.width);
    })) << "the shape is drawn inside the view's rounded clip";
}

} // namespace
} // namespace ostra::testing
