uniform sampler2D tex;
INTERP_IN vec4 color;
INTERP_IN vec2 texCoords;

void main()
{
    // The glyph texture holds coverage in its red channel.
    FRAG_COLOR = vec4(color.rgb, color.a * TEX(tex, texCoords).r);
}
