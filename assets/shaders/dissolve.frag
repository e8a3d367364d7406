flat in float v_DissolveAmount; // 0 whole .. 1 gone
uniform vec4 _EdgeColor;
uniform float _EdgeWidth;

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float ValueNoise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}

void main() {
    float n = clamp(0.65 * ValueNoise(v_LocalPos * 4.0) + 0.35 * ValueNoise(v_LocalPos * 9.0), 0.0, 0.999);
    if (v_DissolveAmount >= 1.0 || n < v_DissolveAmount) {
        discard;
    }
    vec4 albedo = MainTexture() * v_Color;
    vec3 color = ApplyFog(albedo.rgb * Lighting(normalize(v_Normal)), v_WorldPos);
    // The band just above the burn line glows; nothing glows before the burn starts.
    float edge = v_DissolveAmount > 0.0 ? 1.0 - smoothstep(0.0, max(_EdgeWidth, 0.0001), n - v_DissolveAmount) : 0.0;
    o_Color = vec4(mix(color, _EdgeColor.rgb * 2.0, edge), 1.0);
}
