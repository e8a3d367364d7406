// One triangle that covers the screen, at the far plane.
out vec3 v_Ray;
uniform mat4 u_InvViewProj;

void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = u_InvViewProj * vec4(p, 1.0, 1.0);
    v_Ray = farPoint.xyz / farPoint.w - u_CameraPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
