#include "Clip.h"
INTERP_IN vec4 color;
INTERP_IN float clipRegion;

void main()
{
    vec4 c = color;
#if CLIP
    float region = floor(clipRegion + 0.5);
    if (!PassesClipDepthTest(region, false) || !InsideClipRegionTree(region, false))
        discard;
    c.rgb *= ShadowFactor(region);
#endif
    FRAG_COLOR = c;
}
