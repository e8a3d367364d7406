void main() {
    vec4 albedo = MainTexture() * v_Color;
    vec3 color = albedo.rgb * Lighting(normalize(v_Normal));
    o_Color = vec4(ApplyFog(color, v_WorldPos), 1.0);
}
