uniform sampler2D tex;
INTERP_IN vec4 color;
INTERP_PERSPECTIVE_IN vec3 texCoords;

void main()
{
    // (u*q, v*q, q): the projective lookup divides the perspective back out.
    FRAG_COLOR = TEXPROJ(tex, texCoords) * color;
}
