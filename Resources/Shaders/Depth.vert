uniform vec4 screenScaleBias;
ATTRIB_IN vec2 inPosition;
ATTRIB_IN float inClipRegion;
ATTRIB_IN float inDepth;
INTERP_OUT float clipRegion;

void main()
{
    clipRegion = inClipRegion;
    gl_Position = vec4(inPosition * screenScaleBias.xy + screenScaleBias.zw, inDepth * 2.0 - 1.0, 1.0);
}
