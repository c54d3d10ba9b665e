uniform vec4 screenScaleBias;
ATTRIB_IN vec2 inPosition;
ATTRIB_IN vec2 inTexCoords;
INTERP_OUT vec2 texCoords;

void main()
{
    texCoords = inTexCoords;
    gl_Position = vec4(inPosition * screenScaleBias.xy + screenScaleBias.zw, 0.0, 1.0);
}
