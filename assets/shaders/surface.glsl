// Inputs and material properties of the surface fragment shaders.
in vec3 v_WorldPos;
in vec3 v_LocalPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color; // the renderer's (or material's) colour, times the vertex colour of lines and particles

layout(location = 0) out vec4 o_Color;

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;

vec4 MainTexture() { return texture(_MainTex, v_Uv * _MainTex_ST.xy + _MainTex_ST.zw); }
