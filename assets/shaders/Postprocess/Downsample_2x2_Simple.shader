// Halves the 4×2 pictures vertically: pass 0 the colour with depth, pass 1 the bright pass
// ("_BrightpassTex"), pass 2 both at once (output 0 the colour, output 1 the bright pass) for a
// target of two pictures.
#keywords DEPTH_OF_FIELD
uniform sampler2D _MainTex;
uniform sampler2D _BrightpassTex;
uniform vec4 _TexelSize;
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
void main() { color = texture(_MainTex, uv); }
#pass Bright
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
void main() { color = texture(_BrightpassTex, uv); }
#pass ColorAndBright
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
layout(location = 0) out vec4 color;
layout(location = 1) out vec4 bright;
void main() {
  color = texture(_MainTex, uv);
  bright = texture(_BrightpassTex, uv);
}
