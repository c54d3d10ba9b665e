#include "Clip.h"
uniform sampler2D colorTex;
uniform sampler2D blurAmountTex;
// Filter width in pixels, its inverse, and the inverse frame size.
uniform vec4 filterParams;

float BlurAmountAt(vec2 uv, vec4 texel)
{
#if HORIZONTAL
    return TEX(blurAmountTex, uv).r;
#else
    // The horizontal pass carried the amount in alpha.
    return texel.a;
#endif
}

void main()
{
    vec2 uv = gl_FragCoord.xy * invTextureSize;
#if HORIZONTAL
    vec2 direction = vec2(filterParams.z, 0.0);
#else
    vec2 direction = vec2(0.0, filterParams.w);
#endif
    vec4 centre = TEX(colorTex, uv);
    float amount = BlurAmountAt(uv, centre);
    vec3 sum = centre.rgb;
    float total = 1.0;
    if (amount > 0.0) {
        float size = filterParams.x * amount;
        int taps = int(ceil(size));
        for (int i = 1; i < 128; i++) {
            if (i >= taps)
                break;
            float weight = 1.0 - smoothstep(0.0, 1.0, float(i) / size);
            for (int side = -1; side <= 1; side += 2) {
                vec2 at = uv + direction * float(i * side);
                vec4 texel = TEX(colorTex, at);
                // Sharper regions do not bleed into blurrier ones.
                if (BlurAmountAt(at, texel) >= amount) {
                    sum += texel.rgb * weight;
                    total += weight;
                }
            }
        }
    }
#if HORIZONTAL
    FRAG_COLOR = vec4(sum / total, amount);
#else
    FRAG_COLOR = vec4(sum / total, 1.0);
#endif
}
