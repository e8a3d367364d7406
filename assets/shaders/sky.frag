in vec3 v_Ray;
layout(location = 0) out vec4 o_Color;

uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _BottomColor;
uniform float _Exponent;

void main() {
    float h = normalize(v_Ray).y;
    vec3 up = mix(_HorizonColor.rgb, _TopColor.rgb, pow(max(h, 0.0), _Exponent));
    vec3 down = mix(_HorizonColor.rgb, _BottomColor.rgb, pow(max(-h, 0.0), _Exponent));
    o_Color = vec4(h >= 0.0 ? up : down, 1.0);
}
