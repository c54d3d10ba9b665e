// Per-pixel tests against the frame's clip regions. Row i of the clip-region
// texture describes region i in four texels: the rectangle (left, bottom,
// right, top in window pixels, y up), the shape (real radius, clip radius,
// parent index, corner mask plus dither alpha), the effects (shadow, blur)
// and the depth ranges (outline pass low, high; dither pass low, high).
uniform sampler2D clipRegionTex;
uniform sampler2D depthTex;
uniform vec2 invTextureSize;

vec4 ClipRegionTexel(float region, float texel)
{
    return TEX(clipRegionTex, vec2((texel + 0.5) * 0.25, (region + 0.5) / 256.0));
}

float FrameDepth()
{
    return TEX(depthTex, gl_FragCoord.xy * invTextureSize).r;
}

bool IsCheckerboard(vec2 p)
{
    vec2 cell = mod(floor(p), 2.0);
    return cell.x + cell.y == 1.0;
}

bool PassesClipDepthTest(float region, bool ditherRange)
{
    vec4 ranges = ClipRegionTexel(region, 3.0);
    vec2 range = ditherRange ? ranges.zw : ranges.xy;
    float depth = FrameDepth() + 0.0001;
    return depth >= range.x && depth < range.y;
}

// Corner bits: 1 left, 2 right, 4 bottom, 8 top (as seen on screen).
bool SharesCornerBit(float mask, int corner)
{
    int bits = int(mask);
    return (bits & corner) != 0;
}

bool InsideRegion(vec2 p, vec4 rect, float realRadius, float clipRadius, float mask, bool applyRect)
{
    if (p.x >= rect.z || p.y >= rect.w)
        return false;
    if (applyRect && (p.x < rect.x || p.y < rect.y))
        return false;
    if (realRadius > 0.0) {
        bool right = p.x > (rect.x + rect.z) * 0.5;
        bool top = p.y > (rect.y + rect.w) * 0.5;
        vec2 centre = vec2(right ? rect.z - realRadius : rect.x + realRadius,
                           top ? rect.w - realRadius : rect.y + realRadius);
        bool beyondX = right ? p.x > centre.x : p.x < centre.x;
        bool beyondY = top ? p.y > centre.y : p.y < centre.y;
        int corner = (right ? 2 : 1) + (top ? 8 : 4);
        if (SharesCornerBit(mask, corner) && beyondX && beyondY && distance(p, centre) > clipRadius)
            return false;
    }
    return true;
}

// The region's own shape (when testFirst), its dither checkerboard, and the
// rectangles and rounded corners of all its ancestors.
bool InsideClipRegionTree(float region, bool testFirst)
{
    vec2 p = gl_FragCoord.xy;
    vec4 rect = ClipRegionTexel(region, 0.0);
    vec4 shape = ClipRegionTexel(region, 1.0);
    if (fract(shape.w) > 0.0 && IsCheckerboard(p))
        return false;
    if (testFirst && !InsideRegion(p, rect, shape.x, shape.y, shape.w, false))
        return false;
    float parent = shape.z;
    for (int level = 0; level < 256; level++) {
        if (parent < 0.0)
            break;
        rect = ClipRegionTexel(parent, 0.0);
        shape = ClipRegionTexel(parent, 1.0);
        if (!InsideRegion(p, rect, shape.x, shape.y, shape.w, true))
            return false;
        parent = shape.z;
    }
    return true;
}

float ShadowFactor(float region)
{
    return 1.0 - ClipRegionTexel(region, 2.0).x;
}

// The region a pixel belongs to, from its pre-pass depth (-1 for none).
float RegionAtPixel()
{
    return floor(FrameDepth() * 255.0 + 0.5) - 1.0;
}
