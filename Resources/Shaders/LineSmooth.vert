#include "Color.h"
uniform vec4 screenScaleBias;
ATTRIB_IN vec2 inPosition;
ATTRIB_IN vec4 inColor;
ATTRIB_IN float inLineDist;
ATTRIB_IN float inLineWidth;
ATTRIB_IN float inDepth;
INTERP_OUT vec4 color;
INTERP_OUT vec2 widthAndDistance;
INTERP_OUT float clipRegion;

void main()
{
    color = SrgbToLinear(inColor);
    widthAndDistance = vec2(inLineWidth, inLineDist) * 0.5;
    vec2 position = inPosition * screenScaleBias.xy + screenScaleBias.zw;
#if CLIP
    clipRegion = inDepth;
    gl_Position = vec4(position, 0.0, 1.0);
#else
    clipRegion = 0.0;
    gl_Position = vec4(position, inDepth * 2.0 - 1.0, 1.0);
#endif
}
