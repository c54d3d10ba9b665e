#include "Clip.h"
INTERP_IN vec4 color;
INTERP_IN float clipRegion;
INTERP_IN float dashInterp;
INTERP_IN float dashed;

void main()
{
    vec4 c = color;
#if CLIP
    float region = floor(clipRegion + 0.5);
    if (!PassesClipDepthTest(region, false) || !InsideClipRegionTree(region, false))
        discard;
    c.rgb *= ShadowFactor(region);
#else
    if (dashed > 0.5 && mod(dashInterp, 2.0) >= 1.0)
        c.a = 0.0;
#endif
    FRAG_COLOR = c;
}
