// A picture of the post-processing chain over the whole screen: its colour (pass 0) or its
// alpha as grey (pass 1).
uniform sampler2D _MainTex;
#pass Color
#ztest always
#zwrite off
#cull off
#vertex
uniform vec4 vtxTransform;
out vec2 uv;
void main() {
  uv = a_Position.xy;
  gl_Position = vec4(a_Position.xy * vtxTransform.xy + vtxTransform.zw, 0.0, 1.0);
}
#fragment
precision mediump float;
in vec2 uv;
out vec4 color;
void main() { color = vec4(texture(_MainTex, uv).rgb, 1.0); }
#pass Alpha
#ztest always
#zwrite off
#cull off
#vertex
uniform vec4 vtxTransform;
out vec2 uv;
void main() {
  uv = a_Position.xy;
  gl_Position = vec4(a_Position.xy * vtxTransform.xy + vtxTransform.zw, 0.0, 1.0);
}
#fragment
precision mediump float;
in vec2 uv;
out vec4 color;
void main() { color = vec4(vec3(texture(_MainTex, uv).a), 1.0); }
