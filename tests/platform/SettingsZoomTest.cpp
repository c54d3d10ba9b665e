/*
 * Checks how the static wheel speed setting sets the size of the zoom steps, and puts the value 2
 * back after the test so that a changed speed doesn't reach other tests.
 */
#include <gtest/gtest.h>

#include "platform/ZoomSnapping.h"
#include "platform/settings/Settings.h"

namespace ostra {
namespace {

class SettingsZoomTest : public ::testing::Test {
protected:
    void TearDown() override { Settings::MouseWheelSpeed = 2; }
};

TEST_F(SettingsZoomTest, ZoomSnapsInStepsOfTheWheelSpeed)
{
    Settings::MouseWheelSpeed = 2; // a quarter of an octave per step
    EXPECT_NEAR(SnapZoomToFactor(1.3f), 1.4142f, 1e-4f);
    EXPECT_NEAR(FloorZoomToFactor(1.3f), 1.1892f, 1e-4f);
    EXPECT_NEAR(CeilZoomToFactor(1.3f), 1.4142f, 1e-4f);
    EXPECT_FLOAT_EQ(Settings::MouseWheelSpeedFactor(), 0.25f);
    EXPECT_NEAR(Settings::MouseWheelSpeedFactorLog2(), 1.1892f, 1e-4f);

    Settings::MouseWheelSpeed = 4;
    // The border is halfway in log2: 2^1.5 is about 2.828, so 2.8 goes down and 2.83 goes up.
    EXPECT_FLOAT_EQ(SnapZoomToFactor(2.8f), 2.0f);
    EXPECT_FLOAT_EQ(SnapZoomToFactor(2.83f), 4.0f);
    EXPECT_FLOAT_EQ(Settings::MouseWheelSpeedFactorLog2(), 2.0f);
}

} // namespace
} // namespace ostra
