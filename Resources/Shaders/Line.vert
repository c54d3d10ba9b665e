#include "Color.h"
uniform vec4 screenScaleBias;
uniform float dashScale;
ATTRIB_IN vec2 inPosition;
ATTRIB_IN vec4 inColor;
ATTRIB_IN float inDash;
ATTRIB_IN float inDepth;
INTERP_OUT vec4 color;
INTERP_OUT float clipRegion;
INTERP_OUT float dashInterp;
INTERP_OUT float dashed;

void main()
{
    color = SrgbToLinear(inColor);
    // Pixel centres, so one-pixel lines land on whole pixels.
    vec2 position = (inPosition + vec2(0.5)) * screenScaleBias.xy + screenScaleBias.zw;
    // The low two bits give the axis (1: y), the rest the phase.
    float d = inDash * 0.25;
    float along = fract(d) == 0.25 ? inPosition.y : inPosition.x;
    dashInterp = (along - floor(d)) * dashScale;
    dashed = inDash != 0.0 ? 1.0 : 0.0;
#if CLIP
    clipRegion = inDepth;
    gl_Position = vec4(position, 0.0, 1.0);
#else
    clipRegion = 0.0;
    gl_Position = vec4(position, inDepth * 2.0 - 1.0, 1.0);
#endif
}
