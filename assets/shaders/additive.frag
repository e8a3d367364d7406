uniform float _Intensity;

void main() {
    vec4 c = MainTexture() * v_Color;
    // Added light fades out with distance instead of turning into fog colour.
    float keep = 1.0 - FogFactor(v_WorldPos);
    o_Color = vec4(c.rgb * c.a * _Intensity * keep, 1.0);
}
