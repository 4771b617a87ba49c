// Tyre marks: rubber darkening the road by the vertex colour (the skid's strength), with tread
// lines across the mark (v runs from its right edge to its left) and soft sides.
#default _Color 0.03 0.03 0.035 0.75
#queue transparent
uniform vec4 _Color;
#pass Main
#blend alpha
#zwrite off
#cull off
#vertex
out vec2 uv;
out float strength;
void main() {
  uv = a_UV0;
  strength = a_Color.a;
  vec3 p = (_ObjectToWorld * vec4(a_Position, 1.0)).xyz;
  gl_Position = _MatrixVP * vec4(p + vec3(0.0, 0.012, 0.0), 1.0);
}
#fragment
precision mediump float;
in vec2 uv;
in float strength;
out vec4 color;
void main() {
  float side = smoothstep(0.0, 0.18, uv.y) * smoothstep(1.0, 0.82, uv.y);
  float tread = 0.8 + 0.2 * sin(uv.y * 37.7);
  color = vec4(_Color.rgb, _Color.a * strength * side * tread);
}
