// The depth of field's source: the quarter-size scene (blur weight in alpha) shrunk to 180
// lines by four bilinear taps round each texel of the target ("_TexelSize"), colour multiplied
// by the weight so that sharp things do not bleed into the blur around them.
uniform sampler2D _MainTex;
uniform vec4 _TexelSize;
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
vec4 Tap(vec2 at) {
  vec4 c = texture(_MainTex, at);
  return vec4(c.rgb * c.a, c.a);
}
void main() {
  vec2 t = _TexelSize.xy * 0.25;
  color = (Tap(uv + vec2(-t.x, -t.y)) + Tap(uv + vec2(t.x, -t.y)) + Tap(uv + vec2(-t.x, t.y)) +
           Tap(uv + t)) * 0.25;
}
