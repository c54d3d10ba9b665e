/*
 * Derives line and fill colours by blending an object's colour toward DarkGreyColor2, more
 * strongly when it is not selected.
 */
#include "render/Theme.h"

namespace ostra {

Color Theme::GetLineColor(Color color, bool selected)
{
    return selected ? color : Color::Lerp(color, DarkGreyColor2, 128);
}

Color Theme::GetFillColor(Color color, bool selected)
{
    const Color fill = Color::Lerp(color, DarkGreyColor2, 50);
    return selected ? fill : Color::Lerp(fill, DarkGreyColor2, 128);
}

} // namespace ostra
