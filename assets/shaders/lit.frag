uniform vec4 _EmissionColor; // light of its own, unlit and unshaded (black by default)

void main() {
    vec4 albedo = MainTexture() * v_Color;
    vec3 color = albedo.rgb * Lighting(normalize(v_Normal)) + _EmissionColor.rgb;
    o_Color = vec4(ApplyFog(color, v_WorldPos), 1.0);
}
