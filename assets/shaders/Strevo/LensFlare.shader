// Lens-flare elements: texture times vertex colour, added over the picture.
#queue overlay
uniform sampler2D _MainTex;
#pass Main
#blend additive
#ztest always
#zwrite off
#cull off
#vertex
out vec2 uv;
out vec4 tint;
void main() {
  uv = a_UV0;
  tint = a_Color;
  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_Position, 1.0));
}
#fragment
precision mediump float;
in vec2 uv;
in vec4 tint;
out vec4 color;
void main() { color = tint * texture(_MainTex, uv); }
