uniform float _Intensity;
uniform float _ScrollSpeed;

void main() {
    vec2 uv = v_Uv * _MainTex_ST.xy + _MainTex_ST.zw + vec2(u_Time * _ScrollSpeed, 0.0);
    vec4 c = texture(_MainTex, uv) * v_Color;
    float keep = 1.0 - FogFactor(v_WorldPos);
    o_Color = vec4(c.rgb * _Intensity * keep, c.a * keep);
}
