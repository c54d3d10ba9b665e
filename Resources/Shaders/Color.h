// Vertex colours and images are sRGB; the frame is blended in linear light.
vec4 SrgbToLinear(vec4 c)
{
#if SRGB
    vec3 low = c.rgb / 12.92;
    vec3 high = pow((c.rgb + vec3(0.055)) / 1.055, vec3(2.4));
    return vec4(mix(high, low, vec3(lessThanEqual(c.rgb, vec3(0.04045)))), c.a);
#else
    return c;
#endif
}

vec3 LinearToSrgb(vec3 c)
{
#if SRGB
    c = max(c, vec3(6.10352e-5));
    return min(c * 12.92, pow(max(c, vec3(0.00313067)), vec3(1.0 / 2.4)) * 1.055 - vec3(0.055));
#else
    return c;
#endif
}
