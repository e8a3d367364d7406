// Meshes, always drawn instanced: per instance a model matrix and the renderer's own colour and
// dissolve amount, so renderers that differ only in those share one draw.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Model0;
layout(location = 4) in vec4 a_Model1;
layout(location = 5) in vec4 a_Model2;
layout(location = 6) in vec4 a_Model3;
layout(location = 7) in vec4 a_Color;
layout(location = 8) in float a_DissolveAmount;
layout(location = 11) in vec4 a_VertexColor; // white for meshes without colours

out vec3 v_WorldPos;
out vec3 v_LocalPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
flat out float v_DissolveAmount;

void main() {
    mat4 model = mat4(a_Model0, a_Model1, a_Model2, a_Model3);
    vec4 world = model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_LocalPos = a_Position;
    // Uniform scale is the rule for our props; flat normals need no inverse-transpose then.
    v_Normal = normalize(mat3(model) * a_Normal);
    v_Uv = a_Uv;
    v_Color = a_Color * a_VertexColor;
    v_DissolveAmount = a_DissolveAmount;
    gl_Position = u_ViewProj * world;
}
