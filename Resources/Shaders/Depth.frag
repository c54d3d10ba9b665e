#include "Clip.h"
INTERP_IN float clipRegion;

void main()
{
#if CLIP
    if (!InsideClipRegionTree(floor(clipRegion + 0.5), true))
        discard;
#endif
    FRAG_COLOR = vec4(0.0);
}
