#include "Clip.h"

void main()
{
    float region = RegionAtPixel();
    float blur = region >= 0.0 ? ClipRegionTexel(region, 2.0).y : 0.0;
    FRAG_COLOR = vec4(blur);
}
