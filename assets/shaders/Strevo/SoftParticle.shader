// Particles as soft round glows: the vertex colour fading from the middle of the quad to its rim,
// added over what is behind (flames and sparks).
#default _Color 1 1 1 1
#queue transparent
uniform vec4 _Color;
#pass Main
#blend additive
#zwrite off
#vertex
out vec2 uv;
out vec4 tint;
void main() {
  uv = a_UV0 * 2.0 - 1.0;
  tint = a_Color * _Color;
  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_Position, 1.0));
}
#fragment
precision mediump float;
in vec2 uv;
in vec4 tint;
out vec4 color;
void main() {
  float r = dot(uv, uv);
  float k = clamp(1.0 - r, 0.0, 1.0);
  k *= k;
  color = vec4(tint.rgb * tint.a * k, k * tint.a);
}
