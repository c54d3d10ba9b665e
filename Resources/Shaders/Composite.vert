uniform vec4 screenScaleBias;
ATTRIB_IN vec2 inPosition;
#if DITHER
ATTRIB_IN float inClipRegion;
#endif
INTERP_OUT float clipRegion;

void main()
{
#if DITHER
    clipRegion = inClipRegion;
#else
    clipRegion = 0.0;
#endif
    gl_Position = vec4(inPosition * screenScaleBias.xy + screenScaleBias.zw, 0.0, 1.0);
}
