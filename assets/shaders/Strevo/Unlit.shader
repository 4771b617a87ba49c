// A colour times an optional texture and the vertex colour, without lighting.
#keywords TEXTURED
#default _Color 1 1 1 1
uniform vec4 _Color;
uniform sampler2D _MainTex;
#pass Main
#vertex
out vec2 uv;
out vec4 tint;
void main() {
  uv = a_UV0;
  tint = a_Color * _Color;
  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_Position, 1.0));
}
#fragment
precision mediump float;
in vec2 uv;
in vec4 tint;
out vec4 color;
void main() {
#ifdef TEXTURED
  color = tint * texture(_MainTex, uv);
#else
  color = tint;
#endif
}
