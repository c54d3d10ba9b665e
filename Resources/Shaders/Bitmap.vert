#include "Color.h"
uniform vec4 screenScaleBias;
ATTRIB_IN vec2 inPosition;
ATTRIB_IN vec4 inColor;
ATTRIB_IN vec3 inTexCoords;
ATTRIB_IN float inDepth;
INTERP_OUT vec4 color;
INTERP_PERSPECTIVE_OUT vec3 texCoords;

void main()
{
    color = SrgbToLinear(inColor);
    texCoords = inTexCoords;
    gl_Position = vec4(inPosition * screenScaleBias.xy + screenScaleBias.zw, inDepth * 2.0 - 1.0, 1.0);
}
