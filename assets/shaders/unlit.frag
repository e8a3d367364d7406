void main() {
    vec4 albedo = MainTexture() * v_Color;
    o_Color = vec4(ApplyFog(albedo.rgb, v_WorldPos), albedo.a);
}
