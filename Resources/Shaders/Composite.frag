#include "Clip.h"
#include "Color.h"
uniform sampler2D tex;
INTERP_IN float clipRegion;

vec3 FrameAt(vec2 p)
{
    return TEX(tex, p * invTextureSize).rgb;
}

void main()
{
    vec2 p = gl_FragCoord.xy;
#if DITHER
    // A dithered region shows its own content on half the pixels and what
    // lies below on the other half; each pixel is rebuilt from both.
    float region = floor(clipRegion + 0.5);
    vec4 rect = ClipRegionTexel(region, 0.0);
    vec4 shape = ClipRegionTexel(region, 1.0);
    if (!InsideRegion(p, rect, shape.x, shape.x + 1.0, shape.w, false) || !PassesClipDepthTest(region, true))
        discard;
    vec3 sameParity = 0.5 * FrameAt(p) + 0.125 * (FrameAt(p + vec2(-1.0, -1.0)) + FrameAt(p + vec2(1.0, -1.0)) +
                                                  FrameAt(p + vec2(-1.0, 1.0)) + FrameAt(p + vec2(1.0, 1.0)));
    vec3 otherParity = 0.25 * (FrameAt(p + vec2(-1.0, 0.0)) + FrameAt(p + vec2(1.0, 0.0)) +
                               FrameAt(p + vec2(0.0, -1.0)) + FrameAt(p + vec2(0.0, 1.0)));
    float alpha = fract(shape.w);
    vec3 c = mix(sameParity, otherParity, IsCheckerboard(p) ? alpha : 1.0 - alpha);
#else
    vec3 c = FrameAt(p);
#endif
#if BACKBUFFER
    // The window's framebuffer does no sRGB conversion of its own.
    c = LinearToSrgb(c);
#endif
    FRAG_COLOR = vec4(c, 1.0);
}
