#include "Clip.h"

void main()
{
    // Black at the region's shadow amount: the blend darkens the pixel.
    float region = RegionAtPixel();
    float shadow = region >= 0.0 ? ClipRegionTexel(region, 2.0).x : 0.0;
    FRAG_COLOR = vec4(0.0, 0.0, 0.0, shadow);
}
