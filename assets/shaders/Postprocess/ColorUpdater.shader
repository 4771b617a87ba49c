// One texel of the colour map per entry: the entry's colour weighted by the visibility of the
// visibility ID it follows.
uniform sampler2D _MainTex;
#pass Main
#ztest always
#zwrite off
#cull off
#vertex
out vec2 uv;
out vec4 tint;
void main() {
  uv = a_UV0;
  tint = a_Color;
  gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
#fragment
precision mediump float;
in vec2 uv;
in vec4 tint;
out vec4 color;
void main() {
  float v = texture(_MainTex, uv).r;
  color = vec4(tint.rgb * v, tint.a);
}
