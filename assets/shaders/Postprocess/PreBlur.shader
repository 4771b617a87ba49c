// The motion blur's source: the quarter-size scene with its blur weight in alpha, the colour
// multiplied by that weight, so the streak only has to add its taps up ("_BloomTex" is not
// streaked: the pre-composition adds it over the blur as over the sharp scene).
uniform sampler2D _MainTex;
#pass Main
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
void main() {
  vec4 c = texture(_MainTex, uv);
  color = vec4(c.rgb * c.a, c.a);
}
