// Text is blended as stored, without linear-light conversion, so its colour
// stays as given: nothing from //#include "Color.h" is called here.
uniform vec4 screenScaleBias;
ATTRIB_IN vec2 inPosition;
ATTRIB_IN vec4 inColor;
ATTRIB_IN vec2 inTexCoords;
ATTRIB_IN float inDepth;
INTERP_OUT vec4 color;
INTERP_OUT vec2 texCoords;

void main()
{
    color = inColor;
    texCoords = inTexCoords;
    gl_Position = vec4(inPosition * screenScaleBias.xy + screenScaleBias.zw, inDepth * 2.0 - 1.0, 1.0);
}
