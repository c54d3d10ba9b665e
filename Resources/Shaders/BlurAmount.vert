uniform vec4 screenScaleBias;
ATTRIB_IN vec2 inPosition;

void main()
{
    gl_Position = vec4(inPosition * screenScaleBias.xy + screenScaleBias.zw, 0.0, 1.0);
}
