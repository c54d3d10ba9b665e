/*
 * Checks how a display's scale and the desktop setting become one of the supported factors, and
 * how cursor images, hot spots and theme sizes follow from a scale. The setting is global state,
 * so tests that depend on it replace it through a scoped object that puts the old value back.
 * Expected values are kept in small tables, and a trace names the row that failed. Several rows
 * sit exactly on a half, since that is where the rounding rules differ.
 */
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/settings/Settings.h"
#include "render/Cursors.h"
#include "render/DpiScaling.h"
#include "render/Theme.h"

namespace ostra {
namespace {

// Replaces the global setting for one scope and restores it in the destructor, so a failed ASSERT
// or an early return cannot leak the value into other tests.
class DesktopScalingSetting {
public:
    explicit DesktopScalingSetting(int percent) : saved(Settings::DpiScalingDesktop)
    {
        Settings::DpiScalingDesktop = percent;
    }
    ~DesktopScalingSetting() { Settings::DpiScalingDesktop = saved; }

private:
    int saved;
};

TEST(DpiSnapping, ContentScalesSnapToTheNearestSupportedFactorSmallerOnTies)
{
    // 1.13 is 0.12 from 1.25 but 0.13 from 1.0, so it goes up; 1.125 is exactly midway, also as a
    // float, and goes down. 3.0 and 0.5 lie outside the range and take its ends.
    const std::pair<float, float> cases[] = {{1.1f, 1.0f},  {1.13f, 1.25f}, {1.125f, 1.0f}, {3.0f, 2.5f},
                                             {0.5f, 1.0f},  {1.5f, 1.5f},   {2.0f, 2.0f},   {1.9f, 2.0f}};
    for (const auto& [scale, expected] : cases) {
        SCOPED_TRACE(scale);
        EXPECT_EQ(DpiScaling::SnapScalingToAvailableValues(scale), expected);
    }
    const std::vector<int> available(DpiScaling::GetAvailableScalings().begin(),
                                     DpiScaling::GetAvailableScalings().end());
    EXPECT_EQ(available, (std::vector<int>{100, 125, 150, 175, 200, 225, 250}));
}

TEST(DpiSnapping, TheDesktopSettingOverridesTheDisplayButNotTheDetectedFactor)
{
    {
        // Zero leaves the choice to the display's own scale.
        DesktopScalingSetting automatic(0);
        const DpiScaling dpi(1.13f);
        EXPECT_EQ(dpi.Window(), 1.25f);
        EXPECT_EQ(dpi.Font(), 1.25f);
        EXPECT_EQ(dpi.DetectedScaling(), 1.25f);
    }
    // A percentage from the setting is snapped as well: 130 is 5 from 125 and 20 from 150, giving
    // 1.25.
    const std::pair<int, float> settings[] = {{150, 1.5f}, {130, 1.25f}};
    for (const auto& [percent, expected] : settings) {
        DesktopScalingSetting setting(percent);
        const DpiScaling dpi(2.0f);
        EXPECT_EQ(dpi.Window(), expected);
        EXPECT_EQ(dpi.Font(), expected);
        EXPECT_EQ(dpi.DetectedScaling(), 2.0f);
    }
    DesktopScalingSetting automatic(0);
    // 2.5 gives 2 while 1.25 * 7 = 8.75 gives 9, which rules out both truncating and rounding
    // halves up.
    EXPECT_EQ(DpiScaling(1.0f).ScaleForWindow(2.5f), 2);
    EXPECT_EQ(DpiScaling(1.25f).ScaleForWindow(7.0f), 9);
}

TEST(CursorImages, SizeFollowsTheSystemCursorAndHotSpotsScaleWithIt)
{
    struct Case {
        int systemSize;
        const char* eyedropName;
        int eyedropX, eyedropY, eraserX, eraserY;
    };
    // Hot spots are given for a 32 pixel cursor and scale with the system size, not with the
    // chosen image: at 40, 6 * 1.25 = 7.5 becomes 8 and 25 * 1.25 = 31.25 becomes 31. At 96 the 64
    // pixel image is used, yet the hot spot is tripled.
    const Case cases[] = {
        {32, "OstraStudio.Resources.Cursors.CursorEyedrop32.tga", 6, 25, 9, 22},
        {40, "OstraStudio.Resources.Cursors.CursorEyedrop32.tga", 8, 31, 11, 28},
        {48, "OstraStudio.Resources.Cursors.CursorEyedrop48.tga", 9, 38, 14, 33},
        {64, "OstraStudio.Resources.Cursors.CursorEyedrop64.tga", 12, 50, 18, 44},
        {96, "OstraStudio.Resources.Cursors.CursorEyedrop64.tga", 18, 75, 27, 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.systemSize);
        const Cursors::ImageCursor eyedrop = Cursors::ChooseImage("CursorEyedrop", 6, 25, c.systemSize);
        const Cursors::ImageCursor eraser = Cursors::ChooseImage("CursorEraser", 9, 22, c.systemSize);
        EXPECT_EQ(eyedrop.resourceName, c.eyedropName);
        EXPECT_EQ(eyedrop.hotX, c.eyedropX);
        EXPECT_EQ(eyedrop.hotY, c.eyedropY);
        EXPECT_EQ(eraser.hotX, c.eraserX);
        EXPECT_EQ(eraser.hotY, c.eraserY);
    }
}

TEST(ThemeTable, ColoursAndSizesAtTheWindowScale)
{
    EXPECT_EQ(Theme::DarkGreyColor2, Color::FromArgb(22, 24, 31));
    EXPECT_EQ(Theme::GreenColor, Color::FromArgb(0, 0, 255));
    // Alpha is in the top byte and red in the lowest, so 0xB4 is red and 0xC8 blue.
    EXPECT_EQ(Theme::LightGreyColor1.ToAbgr(), 0xFFC8BEB4u);

    struct Case {
        float scale;
        int cornerRadius, cornerRadiusFill, buttonSize, marginSmallest, marginSmall, marginMedium, marginLarge;
    };
    // At 1.25 a button is 18 * 1.25 = 22.5, giving 22, and the small margin 2.5, giving 2. The
    // fill radius is not scaled by itself but stays two above the corner radius: 6, 7 and 10.
    const Case cases[] = {{1.0f, 4, 6, 18, 1, 2, 4, 8}, {1.25f, 5, 7, 22, 1, 2, 5, 10}, {2.0f, 8, 10, 36, 2, 4, 8, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const Theme theme(DpiScaling(c.scale, c.scale));
        EXPECT_EQ(theme.CornerRadius, c.cornerRadius);
        EXPECT_EQ(theme.CornerRadiusFill, c.cornerRadiusFill);
        EXPECT_EQ(theme.ButtonSize, c.buttonSize);
        EXPECT_EQ(theme.MarginSmallest, c.marginSmallest);
        EXPECT_EQ(theme.MarginSmall, c.marginSmall);
        EXPECT_EQ(theme.MarginMedium, c.marginMedium);
        EXPECT_EQ(theme.MarginLarge, c.marginLarge);
    }
}

TEST(ThemeTable, LineAndFillColoursFadeTowardTheBackground)
{
    const Color red = Color::FromArgb(240, 0, 0);
    EXPECT_EQ(Theme::GetLineColor(red, true), red);
    EXPECT_EQ(Theme::GetLineColor(red, false), Color::Lerp(red, Theme::DarkGreyColor2, 128));
    const Color fill = Color::Lerp(red, Theme::DarkGreyColor2, 50);
    EXPECT_EQ(Theme::GetFillColor(red, true), fill);
    // The second fade starts from the already darkened fill, not from the original red.
    EXPECT_EQ(Theme::GetFillColor(red, false), Color::Lerp(fill, Theme::DarkGreyColor2, 128));
}

} // namespace
} // namespace ostra
