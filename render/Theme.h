/*
 * Holds the palette as compile-time constants and a set of sizes computed when a Theme is
 * constructed. Nothing here recomputes the sizes, so a change of window scale needs a new Theme.
 */
#pragma once
// The fixed colours of the dark look and the standard sizes at the window's
// scale.
#include "render/DpiScaling.h"
#include "render/types/Color.h"

namespace ostra {

class Theme {
public:
    // The literals read alpha, blue, green, red from the top byte down: YellowColor is red 0xE1,
    // green 0xAA, blue 0.
    static constexpr Color DarkGreyColor1 = Color::FromAbgr(0xFF140E0Cu);
    static constexpr Color DarkGreyColor2 = Color::FromAbgr(0xFF1F1816u);
    static constexpr Color DarkGreyColor3 = Color::FromAbgr(0xFF2B2320u);
    static constexpr Color DarkGreyColor4 = Color::FromAbgr(0xFF3B322Du);
    static constexpr Color MediumGreyColor1 = Color::FromAbgr(0xFF5A4B43u);
    static constexpr Color MediumGreyColor2 = Color::FromAbgr(0xFF6E5E58u);
    static constexpr Color LightGreyColor1 = Color::FromAbgr(0xFFC8BEB4u);
    static constexpr Color YellowColor = Color::FromAbgr(0xFF00AAE1u);
    static constexpr Color LightRedColor = Color::FromAbgr(0xFF9696E1u);
    static constexpr Color DarkRedColor = Color::FromAbgr(0xFF3010D2u);
    static constexpr Color BlackColor = Color::FromAbgr(0xFF000000u);
    static constexpr Color GreenColor = Color::FromAbgr(0xFFFF0000u);
    static constexpr Color WhiteColor = Color::FromAbgr(0xFFFFFFFFu);

    Theme() : Theme(DpiScaling()) {}
    // Members initialise in the order they are declared, so CornerRadius must stay declared ahead
    // of CornerRadiusFill and MarginMedium, which read it.
    explicit Theme(const DpiScaling& dpi)
        : CornerRadius(dpi.ScaleForWindow(4)), CornerRadiusFill(CornerRadius + 2),
          ButtonSize(dpi.ScaleForWindow(18)), MarginSmallest(dpi.ScaleForWindow(1)),
          MarginSmall(dpi.ScaleForWindow(2)), MarginMedium(CornerRadius), MarginLarge(dpi.ScaleForWindow(8))
    {
    }

    int CornerRadius;
    // The extra 2 is added after scaling, so it stays 2 at every window scale.
    int CornerRadiusFill;
    int ButtonSize;
    int MarginSmallest;
    int MarginSmall;
    int MarginMedium;
    int MarginLarge;

    // An object's colour at full strength when selected, else faded halfway
    // toward the background.
    static Color GetLineColor(Color color, bool selected);
    // Even a selected fill is moved toward the background, by 50; an unselected one then moves a
    // further 128.
    static Color GetFillColor(Color color, bool selected);
};

} // namespace ostra
