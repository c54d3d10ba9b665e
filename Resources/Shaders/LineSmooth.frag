#include "Clip.h"
INTERP_IN vec4 color;
INTERP_IN vec2 widthAndDistance;
INTERP_IN float clipRegion;

void main()
{
    vec4 c = color;
    // Fades out over the last pixel on either side of the line.
    c.a *= clamp(widthAndDistance.x - abs(widthAndDistance.y), 0.0, 1.0);
#if CLIP
    float region = floor(clipRegion + 0.5);
    if (!PassesClipDepthTest(region, false) || !InsideClipRegionTree(region, false))
        discard;
    c.rgb *= ShadowFactor(region);
#endif
    FRAG_COLOR = c;
}
