// Shared by every stage. The engine puts the #version line and precision in front, so the same
// text compiles as GLSL 3.30 core and GLSL ES 3.00.
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPos;
uniform vec3 u_SunDir;      // direction the light travels
uniform vec3 u_SunColor;    // already times the intensity
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform vec3 u_FogColor;
uniform vec3 u_FogRange;    // start, end, 1 when fog is on
uniform float u_Time;

vec3 Lighting(vec3 normal) {
    float sun = max(dot(normal, -u_SunDir), 0.0);
    vec3 ambient = mix(u_AmbientGround, u_AmbientSky, normal.y * 0.5 + 0.5);
    return ambient + u_SunColor * sun;
}

float FogFactor(vec3 worldPos) {
    float d = distance(worldPos, u_CameraPos);
    float span = max(u_FogRange.y - u_FogRange.x, 0.0001);
    return clamp((d - u_FogRange.x) / span, 0.0, 1.0) * u_FogRange.z;
}

vec3 ApplyFog(vec3 color, vec3 worldPos) { return mix(color, u_FogColor, FogFactor(worldPos)); }
