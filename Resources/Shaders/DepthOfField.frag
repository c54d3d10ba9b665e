uniform sampler2D tex;
// Thirty pairs of ring offsets.
uniform vec4 blurKernel[30];
// The blur grows with v: clamp((v + x) * y, 0, 1).
uniform vec2 blurCocBiasScale;
INTERP_IN vec2 texCoords;

float Weight(vec3 c)
{
    return dot(c, vec3(0.3, 0.59, 0.11)) > 0.35 ? 1.0 : 0.1;
}

void main()
{
    float strength = clamp((texCoords.y + blurCocBiasScale.x) * blurCocBiasScale.y, 0.0, 1.0);
    vec3 centre = TEX(tex, texCoords).rgb;
    vec3 sum = centre * Weight(centre);
    float total = Weight(centre);
    for (int i = 0; i < 30; i++) {
        vec3 a = TEX(tex, texCoords + blurKernel[i].xy * strength).rgb;
        vec3 b = TEX(tex, texCoords + blurKernel[i].zw * strength).rgb;
        sum += a * Weight(a) + b * Weight(b);
        total += Weight(a) + Weight(b);
    }
    FRAG_COLOR = vec4(sum / total, 1.0);
}
