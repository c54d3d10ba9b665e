#pragma once
// The composite pass: copies the linear-light frame texture to the window,
// encoding to sRGB in the shader when the target (the default framebuffer)
// does no conversion of its own.
#include "render/gl/ShaderProgram.h"

namespace ostra {

inline constexpr ShaderText kCompositeShader{
    "Composite",
    R"(uniform vec4 screenScaleBias;
ATTRIB_IN vec2 inPosition;
void main()
{
    gl_Position = vec4(inPosition * screenScaleBias.xy + screenScaleBias.zw, 0.0, 1.0);
}
)",
    R"(uniform sampler2D tex;
uniform vec2 invTextureSize;
vec3 LinearToSrgb(vec3 c)
{
#if SRGB
    c = max(c, vec3(6.10352e-5));
    return min(c * 12.92, pow(max(c, vec3(0.00313067)), vec3(1.0 / 2.4)) * 1.055 - 0.055);
#else
    return c;
#endif
}
void main()
{
    vec3 color = TEX(tex, gl_FragCoord.xy * invTextureSize).rgb;
#if BACKBUFFER
    color = LinearToSrgb(color);
#endif
    FRAG_COLOR = vec4(color, 1.0);
}
)"};

} // namespace ostra
