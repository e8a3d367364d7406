// Skinned meshes: mesh.vert with each vertex first moved by up to four joints. A joint's matrix
// (bind space to the renderer's space) comes as three rows, so 64 joints fit the smallest GLES 3.0
// uniform budget; the instance attributes then place the renderer in the world as for any mesh.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Model0;
layout(location = 4) in vec4 a_Model1;
layout(location = 5) in vec4 a_Model2;
layout(location = 6) in vec4 a_Model3;
layout(location = 7) in vec4 a_Color;
layout(location = 8) in float a_DissolveAmount;
layout(location = 9) in vec4 a_Joints;
layout(location = 10) in vec4 a_Weights;
layout(location = 11) in vec4 a_VertexColor;

uniform vec4 u_Bones[192]; // 64 joints x 3 rows

out vec3 v_WorldPos;
out vec3 v_LocalPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
flat out float v_DissolveAmount;

mat4 Joint(float index) {
    int i = int(index + 0.5) * 3;
    return transpose(mat4(u_Bones[i], u_Bones[i + 1], u_Bones[i + 2], vec4(0.0, 0.0, 0.0, 1.0)));
}

void main() {
    mat4 skin = Joint(a_Joints.x) * a_Weights.x + Joint(a_Joints.y) * a_Weights.y +
                Joint(a_Joints.z) * a_Weights.z + Joint(a_Joints.w) * a_Weights.w;
    mat4 model = mat4(a_Model0, a_Model1, a_Model2, a_Model3) * skin;
    vec4 world = model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    // The bind-space position: a dissolve's noise stays on the body as it moves.
    v_LocalPos = a_Position;
    v_Normal = normalize(mat3(model) * a_Normal);
    v_Uv = a_Uv;
    v_Color = a_Color * a_VertexColor;
    v_DissolveAmount = a_DissolveAmount;
    gl_Position = u_ViewProj * world;
}
