// Lines and particles: world-space vertices built on the CPU each frame, with a colour each (the
// material's or block's colour already multiplied in).
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_Uv;
layout(location = 7) in vec4 a_Color;

// Meshes take this per instance; here it is the material's (or block's) uniform.
uniform float _DissolveAmount;

out vec3 v_WorldPos;
out vec3 v_LocalPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
flat out float v_DissolveAmount;

void main() {
    v_WorldPos = a_Position;
    v_LocalPos = a_Position;
    v_Normal = normalize(u_CameraPos - a_Position);
    v_Uv = a_Uv;
    v_Color = a_Color;
    v_DissolveAmount = _DissolveAmount;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
